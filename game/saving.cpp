// game/saving.cpp: placeholder bodies until this unit is built; every operation does nothing.
#include "game/app.h"

int c_MyApp::p_Load() {
    return 0;
}
int c_MyApp::p_Save() {
    return 0;
}
int c_MyApp::p_ShowBadges() {
    return 0;
}
