// The colours our pictures are drawn in: the kit's named colours first, under the names the
// game's code uses, then the few art colours of our own (lacquer, jade, steel, water, flame)
// that the pictures need beside them. Every picture is drawn from this table only, so the
// whole art set reads as one palette on the game's paper and ink.
#pragma once

#include "canvas.h"

namespace artgen::pal {

// The kit's named colours.
inline constexpr Rgba INK = Rgba::hex(0x3a2a22);
// These dark inks, down to PLUM_INK, sit far below GROUND in brightness. GOLD, RED, GREEN and
// PURPLE further down are brighter relatives of the same hues, so swapping one set for the other
// changes contrast as well as tint.
inline constexpr Rgba INK_SOFT = Rgba::hex(0x806a54);
// Also the fallback cord colour of a topknot: the head drawing uses it when a look leaves its hat
// colour clear.
inline constexpr Rgba CINNABAR = Rgba::hex(0xa8352e);
inline constexpr Rgba JADE_INK = Rgba::hex(0x2e6650);
inline constexpr Rgba GOLD_INK = Rgba::hex(0x93681a);
inline constexpr Rgba PLUM_INK = Rgba::hex(0x6c3f86);
inline constexpr Rgba XP_GREEN = Rgba::hex(0x2fb24c);
inline constexpr Rgba TEXT = Rgba::hex(0xf4e8c8);
inline constexpr Rgba DIM = Rgba::hex(0xc4b596);
inline constexpr Rgba FAINT = Rgba::hex(0x8f8168);
inline constexpr Rgba GOLD = Rgba::hex(0xf0c860);
inline constexpr Rgba RED = Rgba::hex(0xf0604f);
inline constexpr Rgba GREEN = Rgba::hex(0x8fdc78);
inline constexpr Rgba CYAN = Rgba::hex(0x7fd6cc);
inline constexpr Rgba PURPLE = Rgba::hex(0xc79cf0);
inline constexpr Rgba SHADE = Rgba::hex(0x2b2024);
inline constexpr Rgba GROUND = Rgba::hex(0xf1e7cf);
// GROUND shifted towards green here, towards red in GROUND_THEIRS and towards a duller grey in
// GROUND_OUT. All stay light, so dark ink keeps its contrast on them.
inline constexpr Rgba GROUND_OURS = Rgba::hex(0xd9e8d2);
inline constexpr Rgba GROUND_THEIRS = Rgba::hex(0xf2d9cf);
inline constexpr Rgba GROUND_OUT = Rgba::hex(0xcfc7b8);
inline constexpr Rgba SLIP = Rgba::hex(0xf6efdc);
inline constexpr Rgba SLIP_EDGE = Rgba::hex(0xcdb98a);
inline constexpr Rgba HOVER = Rgba::hex(0xffe08a);
// Same value as INK but a constant of its own, so recolouring one leaves the other as it was.
inline constexpr Rgba NAME_PLATE = Rgba::hex(0x3a2a22);
inline constexpr Rgba NAME_EDGE = Rgba::hex(0xb79458);
inline constexpr Rgba RAISED = Rgba::hex(0x1a7f37);
inline constexpr Rgba RAISED_WASH = Rgba::hex(0xcdeccb);
// Equal to CINNABAR, and paired with the pale LOWERED_WASH as RAISED is with RAISED_WASH. Change a
// strong colour and its wash together to keep the pair in one hue.
inline constexpr Rgba LOWERED = Rgba::hex(0xa8352e);
inline constexpr Rgba LOWERED_WASH = Rgba::hex(0xf6d2c9);
inline constexpr Rgba BACKDROP = Rgba::hex(0x1d1a1e);
// Equal to NAME_EDGE; the two have to be edited separately.
inline constexpr Rgba LINE = Rgba::hex(0xb79458);
inline constexpr Rgba LINE_DIM = Rgba::hex(0x6b563c);

// Our own art colours.
inline constexpr Rgba WHITE = Rgba::hex(0xffffff);
// The head drawing writes this same value out again for the pupils, so a change here reaches the
// red cap's band and the pheasant plumes but not the eyes.
inline constexpr Rgba BLACK_INK = Rgba::hex(0x1a1416);
inline constexpr Rgba PAPER_DARK = Rgba::hex(0xe2d3ae);
inline constexpr Rgba PAPER_SHADOW = Rgba::hex(0xd2bf94);
inline constexpr Rgba RIM_BROWN = Rgba::hex(0x8a6a3a);
// From here many colours come as dark, middle and light steps chosen by hand, where ramp_of would
// compute them from one base.
inline constexpr Rgba WOOD_DARK = Rgba::hex(0x4a2e1c);
inline constexpr Rgba WOOD = Rgba::hex(0x7a4c2c);
inline constexpr Rgba WOOD_LIGHT = Rgba::hex(0xa06a3c);
inline constexpr Rgba JADE_DARK = Rgba::hex(0x1f4a3a);
inline constexpr Rgba JADE = Rgba::hex(0x3f8f76);
inline constexpr Rgba JADE_LIGHT = Rgba::hex(0x8fd0b8);
inline constexpr Rgba LACQUER_DARK = Rgba::hex(0x5a1a16);
inline constexpr Rgba LACQUER = Rgba::hex(0x9c2a22);
inline constexpr Rgba LACQUER_LIGHT = Rgba::hex(0xd8503c);
inline constexpr Rgba GILT_DARK = Rgba::hex(0x6e4a12);
// The Taoist crown stacks all three gilt steps, light above middle above dark, to look rounded.
inline constexpr Rgba GILT = Rgba::hex(0xd9a441);
inline constexpr Rgba GILT_LIGHT = Rgba::hex(0xffe9a0);
inline constexpr Rgba STEEL_DARK = Rgba::hex(0x3c4048);
inline constexpr Rgba STEEL = Rgba::hex(0x6e7480);
inline constexpr Rgba STEEL_LIGHT = Rgba::hex(0xb4bac4);
inline constexpr Rgba TEAL_DARK = Rgba::hex(0x143c3e);
inline constexpr Rgba TEAL = Rgba::hex(0x2a6a6a);
inline constexpr Rgba TEAL_LIGHT = Rgba::hex(0x6ab8b0);
inline constexpr Rgba SILK = Rgba::hex(0xd8402f);
inline constexpr Rgba SILK_LIGHT = Rgba::hex(0xff9a80);
inline constexpr Rgba FLAME = Rgba::hex(0xffd070);
inline constexpr Rgba FLAME_HOT = Rgba::hex(0xfff6c8);
inline constexpr Rgba EMBER = Rgba::hex(0xe2562b);
inline constexpr Rgba FROST = Rgba::hex(0xbfe8ff);
inline constexpr Rgba ICE = Rgba::hex(0x6fc8ff);
inline constexpr Rgba VIOLET = Rgba::hex(0xb48cff);
inline constexpr Rgba VIOLET_LIGHT = Rgba::hex(0xd6c2ff);
inline constexpr Rgba VENOM = Rgba::hex(0x4fe03a);
inline constexpr Rgba VENOM_DARK = Rgba::hex(0x1d5a12);
// The flower petals in the head drawing repeat this value as a literal and do not follow a change
// made here.
inline constexpr Rgba BLOOD = Rgba::hex(0xe0303a);
inline constexpr Rgba BLOOD_DARK = Rgba::hex(0x7a1f1c);
inline constexpr Rgba GALE = Rgba::hex(0x5fd8c6);
inline constexpr Rgba OCHRE = Rgba::hex(0xc08a3a);
inline constexpr Rgba DUST = Rgba::hex(0xd9c79c);
inline constexpr Rgba SMOKE = Rgba::hex(0xc08cff);

}  // namespace artgen::pal
