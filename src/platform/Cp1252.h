#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The single-byte Windows Western code page (1252), which files written by
// the Windows program use. Latin-1 differs from it in 0x80-0x9F (euro sign,
// typographic quotes, dashes, Œ/œ, Š/š, Ž/ž, Ÿ...), so it has its own table.
namespace Cp1252 {

// Bytes to text. The five bytes without a character (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) become the control character of the same number, as Windows does.
QString decode(QByteArrayView bytes);

// Text to bytes; a character outside the code page becomes `replacement`.
QByteArray encode(QStringView text, char replacement = '?');

// Whether every character of the text has a byte in the code page.
bool canEncode(QStringView text);

} // namespace Cp1252
