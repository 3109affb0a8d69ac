// bench/game/frame_probe.c: a library preloaded into the game (LD_PRELOAD) that watches its frames from
// outside the game's own code. Every glfwSwapBuffers is logged once it returns, with its CLOCK_MONOTONIC
// time and the sizes of the textures the frame drew with, one line a frame:
//   <ns> <w>x<h> <w>x<h> ...
// The textures' sizes come from wrapping glTexImage2D (level 0, the bound name's size), glBindTexture,
// glEnable/glDisable of GL_TEXTURE_2D and the two drawing calls, so the benchmark can tell from outside which
// screen a frame shows. ZW_PROBE_LOG names the log file (stderr when unset); ZW_PROBE_WINDOW=WxH makes the
// game's first window that size instead of the one it asks for, so start-up can be timed at any window size.
// Xvfb has no window manager to give a new window the focus, and the game stops drawing while it has none:
// every window the game shows is focused here, as a desktop would.
#define _GNU_SOURCE
#include <GL/gl.h>
#include <GLFW/glfw3.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#define MAX_NAMES 4096
#define MAX_DRAWN 32

static int g_width[MAX_NAMES];
static int g_height[MAX_NAMES];
static unsigned g_bound;
static int g_texturing;
static unsigned g_drawn[MAX_DRAWN];
static int g_drawnCount;
static FILE* g_log;
static int g_windowsCreated;

static void* Next(const char* name) {
    void* f = dlsym(RTLD_NEXT, name);
    if (!f) {
        fprintf(stderr, "frame_probe: no %s to wrap\n", name);
        abort();
    }
    return f;
}

static FILE* Log(void) {
    if (!g_log) {
        const char* path = getenv("ZW_PROBE_LOG");
        g_log = path ? fopen(path, "w") : NULL;
        if (!g_log) g_log = stderr;
    }
    return g_log;
}

static void NoteDraw(void) {
    if (!g_texturing || g_bound == 0 || g_bound >= MAX_NAMES) return;
    for (int i = 0; i < g_drawnCount; ++i)
        if (g_drawn[i] == g_bound) return;
    if (g_drawnCount < MAX_DRAWN) g_drawn[g_drawnCount++] = g_bound;
}

void glfwSwapBuffers(GLFWwindow* window) {
    static void (*next)(GLFWwindow*);
    if (!next) next = (void (*)(GLFWwindow*))Next("glfwSwapBuffers");
    next(window);
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    FILE* log = Log();
    fprintf(log, "%lld", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    for (int i = 0; i < g_drawnCount; ++i) fprintf(log, " %dx%d", g_width[g_drawn[i]], g_height[g_drawn[i]]);
    fputc('\n', log);
    fflush(log);
    g_drawnCount = 0;
}

GLFWwindow* glfwCreateWindow(int width, int height, const char* title, GLFWmonitor* monitor,
                             GLFWwindow* share) {
    static GLFWwindow* (*next)(int, int, const char*, GLFWmonitor*, GLFWwindow*);
    if (!next) next = (GLFWwindow * (*)(int, int, const char*, GLFWmonitor*, GLFWwindow*)) Next("glfwCreateWindow");
    const char* size = getenv("ZW_PROBE_WINDOW");
    int w = 0, h = 0;
    if (g_windowsCreated++ == 0 && size && sscanf(size, "%dx%d", &w, &h) == 2) {
        width = w;
        height = h;
    }
    return next(width, height, title, monitor, share);
}

void glfwShowWindow(GLFWwindow* window) {
    static void (*next)(GLFWwindow*);
    if (!next) next = (void (*)(GLFWwindow*))Next("glfwShowWindow");
    next(window);
    glfwFocusWindow(window);
}

void glBindTexture(GLenum target, GLuint texture) {
    static void (*next)(GLenum, GLuint);
    if (!next) next = (void (*)(GLenum, GLuint))Next("glBindTexture");
    if (target == GL_TEXTURE_2D) g_bound = texture;
    next(target, texture);
}

void glTexImage2D(GLenum target, GLint level, GLint internal, GLsizei width, GLsizei height, GLint border,
                  GLenum format, GLenum type, const void* pixels) {
    static void (*next)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*);
    if (!next)
        next = (void (*)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*))Next(
            "glTexImage2D");
    if (target == GL_TEXTURE_2D && level == 0 && g_bound < MAX_NAMES) {
        g_width[g_bound] = width;
        g_height[g_bound] = height;
    }
    next(target, level, internal, width, height, border, format, type, pixels);
}

void glEnable(GLenum cap) {
    static void (*next)(GLenum);
    if (!next) next = (void (*)(GLenum))Next("glEnable");
    if (cap == GL_TEXTURE_2D) g_texturing = 1;
    next(cap);
}

void glDisable(GLenum cap) {
    static void (*next)(GLenum);
    if (!next) next = (void (*)(GLenum))Next("glDisable");
    if (cap == GL_TEXTURE_2D) g_texturing = 0;
    next(cap);
}

void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    static void (*next)(GLenum, GLint, GLsizei);
    if (!next) next = (void (*)(GLenum, GLint, GLsizei))Next("glDrawArrays");
    NoteDraw();
    next(mode, first, count);
}

void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    static void (*next)(GLenum, GLsizei, GLenum, const void*);
    if (!next) next = (void (*)(GLenum, GLsizei, GLenum, const void*))Next("glDrawElements");
    NoteDraw();
    next(mode, count, type, indices);
}
