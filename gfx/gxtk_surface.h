// gfx/gxtk_surface.h: gxtkSurface, one decoded image kept twice: in main memory, as a premultiplied pixel
// copy or as the bytes of its image file, and as an OpenGL texture made from it, lazily, once per window
// (glfwGraphicsSeq). Decoding belongs to the host; loading through a path and drawing belong to gxtkGraphics.
// Invariant: the texture is valid only while uploadSeq equals glfwGraphicsSeq; the pixel copy or the file's
// bytes outlive every context, so a re-opened window gets the texture back without reading the file again.
#pragma once

#include <vector>

#include "runtime/object.h"

class gxtkSurface : public Object {
  public:
    ~gxtkSurface() override;

    // Deletes the texture if it belongs to the current context and frees the pixel copy and kept file; 0.
    virtual int Discard();
    virtual int Width();
    virtual int Height();
    // Always true: a surface exists only once its pixels are known.
    virtual bool Loaded();
    virtual void OnUnsafeLoadComplete();

    // Makes the texture current, creating it from the pixel copy (or the kept file) when this context has
    // none.
    void Bind();
    // Takes ownership of a decoded block (rows top to bottom, `depth` bytes a pixel, red first; freed
    // with free()) and premultiplies it in place. `depth` must be 1 to 4.
    void SetData(unsigned char* data, int width, int height, int depth);
    // SetData for a block that gxtkPremultiply has premultiplied already.
    void SetPremultipliedData(unsigned char* data, int width, int height, int depth);
    // Keeps the bytes of the image file that SetData's block was decoded from, when they are fewer than the
    // block's: the pixel copy is then dropped once the texture holds it, and decoded again from these
    // bytes whenever a new window needs the texture or SetSubData writes into the copy.
    void KeepFile(std::vector<unsigned char>&& bytes);
    // Writes a rectangle of ARGB values (source[r * pitch + j]) into an RGBA surface, premultiplied, and
    // into its texture when that belongs to the current context. Other formats, and rectangles that do not
    // lie inside the surface, are left alone.
    void SetSubData(int x, int y, int w, int h, const unsigned* source, int pitch);

    unsigned char* pixels = nullptr;  // null also while `file` stands in for the copy
    std::vector<unsigned char> file;  // the image file, kept instead of the copy; empty when there is none
    int width = 0;
    int height = 0;
    int depth = 0;
    int format = 0;
    int uploadSeq = -1;
    unsigned texture = 0;
    float uScale = 0.0f;  // 1 / texture width in texels
    float vScale = 0.0f;  // 1 / texture height in texels

  private:
    void Release();
    // Decodes the kept file into the pixel copy when the copy is missing; false when there is none after.
    bool RestorePixels();
    void CreateTexture();
    void UploadRect(int x, int y, int w, int h);
};

// Premultiplies a decoded block in place as SetData does; safe on any thread (a worker decoding ahead).
void gxtkPremultiply(unsigned char* data, int width, int height, int depth);
// The GL pixel format of a surface of `depth` bytes a pixel (1 to 4); 0 for any other depth.
int gxtkSurfaceFormat(int depth);
