// game/loader.cpp: placeholder bodies until this unit is built; every operation does nothing.
#include "game/app.h"

int c_MyApp::p_Reload() {
    return 0;
}
int c_MyApp::p_Loader() {
    return 0;
}
int c_MyApp::p_LoadImg(int, String, int, int, int, int) {
    return 0;
}
int c_MyApp::p_LoadFont(int, String, int, int) {
    return 0;
}
int c_MyApp::p_ReserveImg(int, int, int) {
    return 0;
}
int c_MyApp::p_LoadSFX(int) {
    return 0;
}
int c_MyApp::p_WaitStart(int) {
    return 0;
}
int c_MyApp::p_BankLoad() {
    return 0;
}
