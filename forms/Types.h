#pragma once
// Basic types of the forms layer: colours, fonts, mouse events.

#include <cstdint>
#include <functional>
#include <string>

class TObject {
public:
    virtual ~TObject() = default;
};

// 0xRRGGBB for a plain colour; the system colours are looked up when drawn.
using TColor = uint32_t;
constexpr TColor RGB(int R, int G, int B) { return TColor(R) << 16 | TColor(G) << 8 | TColor(B); }
constexpr TColor SystemColorFlag = 0x80000000u;
constexpr TColor clBtnFace = SystemColorFlag | 1;
constexpr TColor clWindowText = SystemColorFlag | 2;
constexpr TColor clBtnHighlight = SystemColorFlag | 3;
constexpr TColor clBtnShadow = SystemColorFlag | 4;
constexpr TColor clBlack = RGB(0, 0, 0);
constexpr TColor clLime = RGB(0, 255, 0);
constexpr TColor clBlue = RGB(0, 0, 255);
constexpr TColor clSilver = RGB(192, 192, 192);

struct TFont {
    std::string Name = "MS Sans Serif";
    int Height = -11; // negative: character height in pixels
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    TColor Color = clWindowText;
};

enum TAlign { alNone, alClient, alBottom };
enum TAlignment { taLeftJustify, taCenter, taRightJustify };
enum TMouseButton { mbLeft, mbRight, mbMiddle };

struct TShiftState {
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
    bool Double = false;
};

struct TRect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool Contains(int X, int Y) const { return X >= Left && Y >= Top && X < Left + Width && Y < Top + Height; }
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;

// Cursor table indices: 0 is the arrow; positive ones are the program's own.
using TCursor = int;
constexpr TCursor crDefault = 0;
