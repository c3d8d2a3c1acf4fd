// SPDX-License-Identifier: MIT
// cp1251text.cpp: Windows-1251 conversion through Qt's converters.
#include "cp1251text.h"

#include <QStringDecoder>
#include <QStringEncoder>

// Converts between Windows-1251 bytes and Qt text, with a new converter in each call so that no
// error state carries over.
QString fromCp1251(std::string_view bytes)
{
    QStringDecoder decoder("windows-1251");
    return decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::optional<std::string> toCp1251(const QString& text)
{
    QStringEncoder encoder("windows-1251");
    const QByteArray bytes = encoder(text);
    // One character that cannot be encoded rejects the whole text.
    if (encoder.hasError())
        return std::nullopt;
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
