// SPDX-License-Identifier: MIT

#pragma once

// Call interface of the JPEG save module (SaveJPG.DLL). The module is loaded at run time, so the
// program only needs the function types and the result codes; the module itself defines the functions.

#ifdef __cplusplus
extern "C" {
#endif

// Results of DCSavetoJPEG and SaveJPEGRows: 0 means the file was written, anything else that it was not.
enum {
    SAVEJPG_OK = 0,
    SAVEJPG_BAD_ARGUMENT = 1,  // no pixels, a size outside 1..65500, a short stride or no file name
    SAVEJPG_ENCODE_FAILED = 2, // the encoder refused the picture or ran out of memory
    SAVEJPG_WRITE_FAILED = 3,  // the file could not be written (errno says why); an older file is untouched
    SAVEJPG_SOURCE_FAILED = 4, // the caller's rows stopped coming; nothing was written
};

// Encodes a picture of 32-bit pixels (bytes blue, green, red, unused; rows top first, stride bytes
// apart) as a JPEG file. quality is clamped to 1..100; a nonzero progressive asks for a progressive
// file. fileName is a native (UTF-8) path; the file is replaced only once the whole JPEG is on disk.
int DCSavetoJPEG(const void* pixels, int stride, int width, int height, const char* fileName, int quality,
                 int progressive);

typedef int (*DCSavetoJPEGFunction)(const void* pixels, int stride, int width, int height,
                                    const char* fileName, int quality, int progressive);

// Fills row with the next row of the picture, top first: width pixels of 4 bytes as above. Returns 0,
// or anything else to give up (the file is then not written).
typedef int (*SaveJPEGRowSource)(void* context, unsigned char* row);

// The same encoding with the rows pulled one at a time, so that a picture of any size is written
// without holding it whole, and with an optional comment segment (commentLength bytes, at most 65533)
// placed right after the file's header.
int SaveJPEGRows(int width, int height, const char* fileName, int quality, int progressive,
                 const unsigned char* comment, int commentLength, SaveJPEGRowSource nextRow, void* context);

typedef int (*SaveJPEGRowsFunction)(int width, int height, const char* fileName, int quality, int progressive,
                                    const unsigned char* comment, int commentLength,
                                    SaveJPEGRowSource nextRow, void* context);

#ifdef __cplusplus
}
#endif
