#pragma once

#include "shell/ui/form_leggi_str.h"
#include "support/control.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace cassatest {

/// Answers the next "Ricerca frase" question with frase, as a user typing it and pressing OK.
inline void rispondiFrase(const QString& frase)
{
    QTimer::singleShot(0, [frase] {
        auto* d = qobject_cast<shell::ui::TFormLeggiStr*>(QApplication::activeModalWidget());
        if (!d)
            return;
        testsupport::control<QLineEdit>(d, "LabeledEdit1")->setText(frase);
        testsupport::control<QPushButton>(d, "ButtonOk")->click();
    });
}

}  // namespace cassatest
