// game/gameplay.cpp: placeholder bodies until this unit is built; every operation does nothing.
#include "game/app.h"

int c_MyApp::p_SeedRnd(int) {
    return 0;
}
int c_MyApp::p_Rand(float, float) {
    return 0;
}
int c_MyApp::p_LoadGame() {
    return 0;
}
int c_MyApp::p_NextPos() {
    return 0;
}
int c_MyApp::p_Game() {
    return 0;
}
int c_MyApp::p_InGame() {
    return 0;
}
int c_MyApp::p_Gimme(int, float, float) {
    return 0;
}
int c_MyApp::p_FlushGame() {
    return 0;
}
int c_MyApp::p_ResetObj() {
    return 0;
}
int c_MyApp::p_ResetGrid() {
    return 0;
}
int c_MyApp::p_ResetPlayers() {
    return 0;
}
