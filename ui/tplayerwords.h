// SPDX-License-Identifier: MIT
// tplayerwords.h: the player's own words in a small dialog: the list, remove, add.
#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TForm1;

class TPlayerWords : public QDialog {
    Q_OBJECT

public:
    explicit TPlayerWords(TForm1* form);

    QListWidget* Words = nullptr;
    QLineEdit* NewWord = nullptr;
    QPushButton* AddButton = nullptr;    // «Добавить»
    QPushButton* RemoveButton = nullptr; // «Убрать»
    QLabel* Note = nullptr;              // why a word was not added, or why the list cannot change

    void addTyped();
    void removeSelected();

private:
    void showWords(const QString& current = QString());
    QPointer<TForm1> form_;
};
