// tools/assetgen/palette.h: the one palette every picture of the game is painted from.
// Not here: how colours are combined (canvas.h). A new colour belongs here, not in an art file,
// so that the sprites, scenery and menus stay one family.
#pragma once

#include "tools/assetgen/canvas.h"

namespace assetgen::pal {

// Outlines and shadows: a deep indigo rather than black, so dark edges sit well on the blue sky.
constexpr Rgba kInk = Hex(0x1a1433);
constexpr Rgba kShadow = Hex(0x140c28, 0.85f);
constexpr Rgba kWhite = Hex(0xffffff);
constexpr Rgba kPaper = Hex(0xf4f8ff);
constexpr Rgba kMist = Hex(0xc9d6f2);
constexpr Rgba kGrey = Hex(0x9aa3bd);
constexpr Rgba kSlate = Hex(0x525a78);

constexpr Rgba kGrassLight = Hex(0x8ef05a);
constexpr Rgba kGrass = Hex(0x4cc23a);
constexpr Rgba kGrassDark = Hex(0x23803a);
constexpr Rgba kDirtLight = Hex(0xd9955a);
constexpr Rgba kDirt = Hex(0xa8653a);
constexpr Rgba kDirtDark = Hex(0x6e3b28);
constexpr Rgba kStoneLight = Hex(0xc3cbe0);
constexpr Rgba kStone = Hex(0x8a93b0);
constexpr Rgba kStoneDark = Hex(0x575f80);

constexpr Rgba kGemLight = Hex(0xffc2e4);
constexpr Rgba kGem = Hex(0xff4fa3);
constexpr Rgba kGemDark = Hex(0xa8166a);

constexpr Rgba kGold = Hex(0xffd23f);
constexpr Rgba kGoldLight = Hex(0xfff1a8);
constexpr Rgba kOrange = Hex(0xff8a1f);
constexpr Rgba kRed = Hex(0xf2414b);
constexpr Rgba kRedDark = Hex(0x9c1c3a);
constexpr Rgba kGreen = Hex(0x6fdc4a);
constexpr Rgba kCyan = Hex(0x3fd8ff);
constexpr Rgba kBlue = Hex(0x3a7bff);
constexpr Rgba kBlueDark = Hex(0x1c3c9c);
constexpr Rgba kPurple = Hex(0x9b5cff);
constexpr Rgba kPink = Hex(0xff7ac8);

constexpr Rgba kSkin = Hex(0xffd2a8);
constexpr Rgba kSkinDark = Hex(0xe0a070);
constexpr Rgba kCloth = Hex(0x3a4fd8);
constexpr Rgba kClothDark = Hex(0x2a2f8a);

// The sky the game clears its screen to, and the lighter blue the icon's sky fades into at the horizon.
constexpr Rgba kSky = Hex(0x003cb4);
constexpr Rgba kSkyHorizon = Hex(0x3f8ae8);

constexpr Rgba kHillFar = Hex(0x4a86d8);
constexpr Rgba kHillFarLight = Hex(0x6fa4ec);
constexpr Rgba kHillNear = Hex(0x2e9e55);
constexpr Rgba kHillNearLight = Hex(0x4fc06a);
constexpr Rgba kHillNearDark = Hex(0x1d7444);

}  // namespace assetgen::pal
