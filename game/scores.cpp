// game/scores.cpp: placeholder bodies until this unit is built; every operation does nothing.
#include "game/app.h"

int c_MyApp::p_ScoreDisplay() {
    return 0;
}
int c_MyApp::p_GameOver() {
    return 0;
}
int c_MyApp::p_LoadMenu() {
    return 0;
}
String c_MyApp::p_Nth(int) {
    return String();
}
String c_MyApp::p_MyNth() {
    return String();
}
