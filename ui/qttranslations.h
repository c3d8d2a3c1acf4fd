// SPDX-License-Identifier: MIT
// qttranslations.h: Qt's own texts (the boxes' buttons, the text boxes' menus) in the user's language.
#pragma once

#include <QLocale>

class QCoreApplication;
class QTranslator;

// Installs Qt's translation for `locale` from Qt's translations folder, so
// that Qt's texts speak the language of the program's own Russian ones on a
// Russian desktop. The translator belongs to `app`; none is installed when
// Qt has no translation for the locale (the C locale, English), and Qt's
// texts then stay as they are. Returns the translator installed, or null.
QTranslator* installQtTranslations(QCoreApplication& app, const QLocale& locale = QLocale());
