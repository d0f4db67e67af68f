#pragma once

// The script step that clicks "Scegli da Elenco" in the several-accounts registration window.

#include "report_ui/copione_modale.h"
#include "support/control.h"

#include <QMetaObject>
#include <QPushButton>

namespace cassatest {

/// Clicked once this step is over: the script's timer does not run inside itself.
inline testreport::CopioneModale::Passo passoScegliDaElenco()
{
    return {QStringLiteral("FormRegMultipla"), [](QWidget* w) {
                QMetaObject::invokeMethod(testsupport::control<QPushButton>(w, "BitBtn3"),
                                          &QPushButton::click, Qt::QueuedConnection);
            }};
}

}  // namespace cassatest
