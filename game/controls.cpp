// game/controls.cpp: placeholder bodies until this unit is built; every operation does nothing.
#include "game/app.h"

int c_MyApp::p_PlayKey(int, int, int) {
    return 0;
}
int c_MyApp::p_PlayKeyAll(int, int) {
    return 0;
}
float c_MyApp::p_StickX(int, int) {
    return 0.0f;
}
float c_MyApp::p_StickY(int, int) {
    return 0.0f;
}
int c_MyApp::p_AnalogueControl() {
    return 0;
}
int c_MyApp::p_iCade(int) {
    return 0;
}
int c_MyApp::p_DecodeICade() {
    return 0;
}
int c_MyApp::p_Button(int, float, float, int) {
    return 0;
}
int c_MyApp::p_Button2(float, float, int) {
    return 0;
}
int c_MyApp::p_Button0(int, float, float, int) {
    return 0;
}
int c_MyApp::p_Touch(float, float, float, float) {
    return 0;
}
int c_MyApp::p_Touch2() {
    return 0;
}
int c_MyApp::p_MouseIn(float, float, float, float) {
    return 0;
}
int c_MyApp::p_MouseIn_Centered(float, float, float, float) {
    return 0;
}
int c_MyApp::p_MouseIn_Radius(float, float, float, float) {
    return 0;
}
