#pragma once

#include <QString>

// The help texts the program carries inside: the pages of the short guide, the tips and the
// pages of the syllabus help. Each is a UTF-8 text; paragraphs are separated by line breaks.
namespace HelpTexts {

constexpr int guidePages = 23;    // pages 0..22
constexpr int tipCount = 11;      // tips 1..11
constexpr int syllabusPages = 3;  // pages 1..3

// The text of page `page` of the short guide; empty for a page outside 0..22.
QString guidePage(int page);
// The title and the text of tip `tip`; empty outside 1..11.
QString tipTitle(int tip);
QString tipText(int tip);
// Page `page` of the syllabus help; empty outside 1..3.
QString syllabusPage(int page);

} // namespace HelpTexts
