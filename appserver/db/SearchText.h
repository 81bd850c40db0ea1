#pragma once

#include <QString>

// The catalogue's search form of a text: Turkish letters folded to their plain Latin
// capitals (İ, ı, i -> I; Ş -> S; Ğ -> G; Ü -> U; Ö -> O; Ç -> C) and everything else
// upper-cased, so "FİLTRE", "filtre" and "FILTRE" all match.
class SearchText {
public:
    static QString fold(const QString& text);
    // The index's phrase for a text: in double quotes, inner quotes doubled.
    static QString phrase(const QString& text);
};
