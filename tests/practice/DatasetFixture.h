// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "support/BundleFixture.h"

#include <QByteArray>

// A small dataset for the practice tests, in frequency order: characters with short codes of
// each level, one with a full code alone, a phrase, and a character beyond the Basic
// Multilingual Plane. The 98 version lacks some of them and codes one differently.
inline QByteArray practiceDataset()
{
    return R"({
  "86": {
    "一": ["g", "ggll"],
    "地": ["f", "fb", "fbn"],
    "经": ["x", "xc", "xcag"],
    "好": ["vb", "vbg"],
    "中国": ["khlg"],
    "人": ["w", "wwww"],
    "键": ["qvfp"],
    "𠀀": ["gkhh"],
    "汉": ["ic", "icy"]
  },
  "98": {
    "一": ["g", "ggll"],
    "地": ["f", "fb", "fbn"],
    "好": ["vb", "vbg"],
    "键": ["qvfg"]
  }
})";
}

/** A resource folder that holds the practice dataset while it lives. */
class PracticeBundle : public BundleFixture
{
public:
    PracticeBundle() { write(QStringLiteral("Qelvo_code.json"), practiceDataset()); }
};
