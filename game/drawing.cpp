// game/drawing.cpp: placeholder bodies until this unit is built; every operation does nothing.
#include "game/app.h"

int c_MyApp::p_ResetDraw() {
    return 0;
}
int c_MyApp::p_SetSize(float, float) {
    return 0;
}
int c_MyApp::p_SetRot(float) {
    return 0;
}
int c_MyApp::p_SetCol(float, float, float, float) {
    return 0;
}
int c_MyApp::p_Alpha(float) {
    return 0;
}
int c_MyApp::p_Ink(int, float) {
    return 0;
}
int c_MyApp::p_CLS2D(float, float, float, float) {
    return 0;
}
int c_MyApp::p_DoBG(int, int, int, float) {
    return 0;
}
int c_MyApp::p_DrawImg(int, float, float, float) {
    return 0;
}
int c_MyApp::p_Rect(float, float, float, float) {
    return 0;
}
int c_MyApp::p_Oval(float, float, float, float) {
    return 0;
}
int c_MyApp::p_Line(float, float, float, float) {
    return 0;
}
int c_MyApp::p_Tri(float, float, float, float, float, float) {
    return 0;
}
