// SPDX-License-Identifier: MIT
// uzorvanta_keys.cpp: the keys of the window's commands and the tooltips that name them.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QToolButton>

#include "tgamepanel.h"
#include "uzorvanta.h"

void TForm1::createShortcuts()
{
    // Each key clicks its command's button, and a click on a disabled button
    // does nothing: so the keys rest during a solve exactly as the buttons do.
    auto addShortcut = [this](const QList<QKeySequence>& keys, auto command) {
        auto* action = new QAction(this);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, command);
    };
    // Ctrl with Return or with the keypad's Enter, since users call both Enter.
    addShortcut({Qt::Key_F5, Qt::CTRL | Qt::Key_Return, Qt::CTRL | Qt::Key_Enter},
                [this] { SpeedButton4->click(); });
    addShortcut({Qt::CTRL | Qt::Key_N}, [this] { SpeedButton5->click(); });
    // A close during a solve waits for its end, as the window's close button does.
    addShortcut({Qt::CTRL | Qt::Key_Q}, [this] { close(); });
    addShortcut({Qt::CTRL | Qt::Key_D}, [this] { openPlayerWords(); });
    sortByAdviceAction = new QAction(QStringLiteral("Сортировать по оценке"), this);
    sortByAdviceAction->setCheckable(true);
    sortByAdviceAction->setShortcut(Qt::CTRL | Qt::Key_R);
    sortByAdviceAction->setShortcutContext(Qt::WindowShortcut);
    sortByAdviceAction->setToolTip(
        QStringLiteral("Лучшие по оценке слова наверху списка (Ctrl+R); выключено — порядок поиска"));
    addAction(sortByAdviceAction);
    connect(sortByAdviceAction, &QAction::toggled, this, &TForm1::setSortByAdvice);
    // The game panel's checkbox and Ctrl+R are one command: each follows the other.
    GamePanel->SortByAdvice->setToolTip(sortByAdviceAction->toolTip());
    connect(GamePanel->SortByAdvice, &QCheckBox::toggled, sortByAdviceAction, &QAction::setChecked);
    connect(sortByAdviceAction, &QAction::toggled, GamePanel->SortByAdvice, &QCheckBox::setChecked);
    connect(GamePanel->ThinkTime, &QComboBox::currentIndexChanged, this,
            [this](int index) { setThinkTime(GamePanel->ThinkTime->itemData(index).toInt()); });
    // Return and the keypad's Enter both end a line edit's input.
    connect(Edit1, &QLineEdit::returnPressed, SpeedButton3, &QToolButton::click);

    SpeedButton4->setToolTip(QStringLiteral("Найти все слова следующего хода (F5, Ctrl+Enter)"));
    SpeedButton5->setToolTip(QStringLiteral("Очистить поле и списки (Ctrl+N)"));
    SpeedButton3->setToolTip(QStringLiteral("Добавить слово из поля слева в исключения (Enter в поле)"));
    Edit1->setToolTip(QStringLiteral("Слово для исключения: выберите его в списке слева или впишите; "
                                     "Enter добавляет его в исключения"));
}
