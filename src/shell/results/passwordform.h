#pragma once

#include "printerservice.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The question a print queue that wants a user name and password asks
// through the program: the printer's name, the user's name (editable) and
// the password (hidden). After a refusal it says so above the rest.
class TPasswordForm : public QDialog {
    Q_OBJECT
public:
    TPasswordForm(const QString& printer, const QString& user, bool refused, QWidget* parent = nullptr);

    QLabel* RefusedLabel = nullptr;
    QLabel* PromptLabel = nullptr;
    QLineEdit* UserEdit = nullptr;
    QLineEdit* PasswordEdit = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
};

// Asks with TPasswordForm, modal over `parent`'s window.
CredentialsPrompt printerCredentialsDialog(QWidget* parent);
