// The text of a PDF file as pdftotext reads it, for checking rendered reports.
#pragma once

#include <QString>

#include <optional>

// The text of every page (pdftotext -layout), with CJK radical code points that the font's
// shared glyphs produce mapped back to the ideographs they stand for. nullopt when pdftotext is
// not installed; an empty text when the file cannot be read.
std::optional<QString> PdfText(const QString& path);
