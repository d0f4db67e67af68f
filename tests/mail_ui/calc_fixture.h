/*
 * Shared helpers for the calculator UI tests. quandoAperto schedules an action on the next modal
 * window and controllo finds a named child widget. CalcTest gives each test fresh global state,
 * folders inside a temporary directory and a recording presenter.
 */
#pragma once

#include "base/cartelle.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/presenter.h"
#include "base/ultima.h"
#include "mail/calcolatrice.h"
#include "mail/calcolo_interessi.h"
#include "mail/ui/form_calc_date.h"
#include "platform/state_reset.h"
#include "shell/posizione_finestre.h"
#include "shell/ui/contratto_finestra.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace calctest {

/// Runs azione on the modal window of type W as soon as it is open.
template <class W>
void quandoAperto(std::function<void(W*)> azione)
{
    // A zero-delay timer fires once an event loop runs again, which for a modal window is inside
    // its own loop. So quandoAperto must be called before the call that opens the window.
    QTimer::singleShot(0, [azione] {
        auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        azione(w);
    });
}

template <class T = QPushButton>
T* controllo(QWidget* w, const QString& nome)
{
    // A missing child records a failure but still returns nullptr, so callers should stop before
    // using it.
    T* c = w->findChild<T*>(nome);
    EXPECT_NE(c, nullptr) << nome.toStdString();
    return c;
}

/// Every state as at start, a temporary folder for the roll, "." for thousands,
/// the working date 14/03/2024 and a recording presenter.
class CalcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        base::cartelle().CartellaTmp = m_dir.path() + QStringLiteral("/Tmp/");
        base::cartelle().CartellaDatiSys = m_dir.path() + QStringLiteral("/");
        QDir().mkpath(base::cartelle().CartellaTmp);
        base::impostazioni().SeparatoreMigliaia = 0;
        // oggiFisso is set first so that ImpostaDataLavoro, called next, sees the fixed date.
        base::statoDate().oggiFisso = QDate(2024, 3, 14);
        base::ImpostaDataLavoro();
    }
    void TearDown() override { platform::resetAllState(); }

    static QByteArray leggi(const QString& percorso)
    {
        QFile f(percorso);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    base::RecordingPresenter m_presenter;
    // Declared after m_presenter, so the guard is built after it and destroyed before it.
    base::ScopedPresenter m_guard{&m_presenter};
};

}  // namespace calctest
