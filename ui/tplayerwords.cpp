// SPDX-License-Identifier: MIT
// tplayerwords.cpp: the player's own words in a small dialog: the list, remove, add.
#include "tplayerwords.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "cp1251text.h"
#include "uzorvanta.h"
#include "wordtext.h"

// Builds the dialog around a list that only mirrors the form's words: showWords() fills it from
// form_->playerWords(), and addTyped() and removeSelected() change the form first, then call
// showWords() again. Typed text goes to CP1251, is trimmed and upper-cased, and is checked before
// the form gets it. The form is held by a QPointer, so the slots do nothing once it is gone.
TPlayerWords::TPlayerWords(TForm1* form) : QDialog(form), form_(form)
{
    setWindowTitle(QStringLiteral("Свои слова"));
    // These widgets start without a parent; adding them to the layout below makes the dialog their
    // owner.
    Words = new QListWidget;
    NewWord = new QLineEdit;
    NewWord->setPlaceholderText(QStringLiteral("новое слово"));
    NewWord->setMaxLength(zorvanta::MaxWordLength);
    AddButton = new QPushButton(QStringLiteral("Добавить"));
    RemoveButton = new QPushButton(QStringLiteral("Убрать"));
    Note = new QLabel;
    Note->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Слова, которых нет в словаре, но которые вы признаёте:")), 0, 0, 1, 2);
    layout->addWidget(Words, 1, 0, 2, 1);
    layout->addWidget(RemoveButton, 1, 1, Qt::AlignTop);
    layout->addWidget(NewWord, 3, 0);
    layout->addWidget(AddButton, 3, 1);
    layout->addWidget(Note, 4, 0, 1, 2);
    layout->addWidget(buttons, 5, 0, 1, 2);

    // Enter in the box adds the word; it does not close the dialog.
    AddButton->setAutoDefault(false);
    RemoveButton->setAutoDefault(false);
    connect(NewWord, &QLineEdit::returnPressed, this, &TPlayerWords::addTyped);
    connect(AddButton, &QPushButton::clicked, this, &TPlayerWords::addTyped);
    connect(RemoveButton, &QPushButton::clicked, this, &TPlayerWords::removeSelected);
    connect(Words, &QListWidget::currentRowChanged, this,
            [this](int row) { RemoveButton->setEnabled(row >= 0 && form_ && !form_->arePlayerWordsRefused()); });
    // Close has the reject role, so the box reports it as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    showWords();
    // The words stay readable here; showWords() has already disabled removal, so only adding is
    // left to block.
    if (form_ && form_->arePlayerWordsRefused()) {
        Note->setText(QStringLiteral("Файл %1 не прочитан; пока он не исправлен, список не меняется.")
                          .arg(TForm1::playerWordsFile()));
        NewWord->setEnabled(false);
        AddButton->setEnabled(false);
    }
    NewWord->setFocus();
}

void TPlayerWords::showWords(const QString& current)
{
    Words->clear();
    if (!form_)
        return;
    for (const zorvanta::Word& word : form_->playerWords())
        Words->addItem(fromCp1251(word));
    Words->sortItems();
    const QList<QListWidgetItem*> found = Words->findItems(current, Qt::MatchExactly);
    Words->setCurrentItem(found.isEmpty() ? nullptr : found.constFirst());
    // Set directly as well as by the row signal, which stays silent when the current row was
    // already none.
    RemoveButton->setEnabled(Words->currentItem() && !form_->arePlayerWordsRefused());
}

void TPlayerWords::addTyped()
{
    if (!form_)
        return;
    const std::optional<std::string> bytes = toCp1251(NewWord->text());
    // Text with no CP1251 form leaves the word empty, while shown keeps what was typed so that the
    // note can quote it.
    const zorvanta::Word word = bytes ? zorvanta::upperCase(zorvanta::trimmed(*bytes)) : zorvanta::Word();
    const QString shown = bytes ? fromCp1251(word) : NewWord->text().trimmed();
    if (shown.isEmpty())
        return;
    if (!TForm1::isGameWord(word)) {
        Note->setText(QStringLiteral("«%1» не добавлено: слово — от 2 до 10 русских букв.").arg(shown));
        return;
    }
    // A duplicate is not an error: the rebuilt list selects the entry already there.
    if (form_->isPlayerWord(word)) {
        Note->setText(QStringLiteral("«%1» уже в списке.").arg(shown));
        showWords(shown);
        return;
    }
    if (!form_->addPlayerWord(word)) {
        Note->setText(QStringLiteral("«%1» не добавлено.").arg(shown));
        return;
    }
    // Reached only on success, so a refused word stays in the box to be corrected.
    Note->clear();
    NewWord->clear();
    showWords(shown);
}

void TPlayerWords::removeSelected()
{
    const QListWidgetItem* item = Words->currentItem();
    if (!form_ || !item)
        return;
    const QString shown = item->text();
    // Read before showWords() rebuilds the list and loses the row. Removing row 2 of three words
    // gives min(2, 1) = 1, the new last row; removing the only word gives -1, no selection.
    const int row = Words->currentRow();
    if (!form_->removePlayerWord(toCp1251(shown).value_or(std::string()))) {
        Note->setText(QStringLiteral("«%1» не убрано.").arg(shown));
        return;
    }
    Note->clear();
    showWords();
    // The next word takes the removed one's place, so Delete after Delete clears the list.
    Words->setCurrentRow(std::min(row, Words->count() - 1));
}
