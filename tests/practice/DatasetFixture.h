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

// A few roots of four keys for the root drill, a described part and a form that repeats among
// them; the 98 version has one key.
inline QByteArray practiceRoots()
{
    return "# version key root kind strokes forms\n"
           "86\ta\t工\tkey-name\thsh\n"
           "86\ta\t戈\tcharacter\thzdp\n"
           "86\ta\t艹\troot\thss\t⺾ 45591\n"
           "86\tb\t子\tkey-name\tzsh\n"
           "86\tb\t了\tcharacter\tzs\n"
           "86\tc\t又\tkey-name\tzd\n"
           "86\tc\t马\tcharacter\tzzzh\n"
           "86\tc\t[马头]\troot\tzz\n"
           "86\ti\t水\tkey-name\tszpd\n"
           "86\ti\t氵\troot\tddh\n"
           "86\ti\t氵\troot\tddh\n"
           "98\ta\t工\tkey-name\thsh\n"
           "98\ta\t戈\tcharacter\thzdp\n";
}

/** A resource folder that holds the practice dataset and roots while it lives. */
class PracticeBundle : public BundleFixture
{
public:
    PracticeBundle()
    {
        write(QStringLiteral("Qelvo_code.json"), practiceDataset());
        write(QStringLiteral("Qelvo_roots.txt"), practiceRoots());
    }
};
