// game/sound.cpp: placeholder bodies until this unit is built; every operation does nothing.
#include "game/app.h"

int c_MyApp::p_PlaySFX(int, float, float, float) {
    return 0;
}
int c_MyApp::p_PlaySFX(int, float, float) {
    return 0;
}
int c_MyApp::p_PlayTune(String, int) {
    return 0;
}
int c_MyApp::p_StopTune() {
    return 0;
}
