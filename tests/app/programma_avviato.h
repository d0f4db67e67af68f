#pragma once

// The program started as a user starts it, for the tests of its windows: every subsystem's
// services installed, the main window shown and the start's own boxes gone.

#include "app/programma.h"
#include "shell/ui/form1.h"
#include "shell_ui/form1_fixture.h"

#include <gtest/gtest.h>

namespace apptest {

class ProgrammaAvviato : public form1test::Form1Fixture {
protected:
    void SetUp() override
    {
        Form1Fixture::SetUp();
        app::installaServizi();
        base::setPresenter(&presenter);
    }
    void TearDown() override
    {
        forms = {};
        Form1Fixture::TearDown();
    }

    /// Starts the program on the base folder and waits until its start is complete and the
    /// start's own boxes ("Versione") are gone; the presenter is then empty.
    void avvia()
    {
        forms = app::creaFormAvvio();
        shell::ui::TForm1& f = *forms.Form1;
        f.show();
        ASSERT_TRUE(attendi([&f] { return f.avvioCompletato() || !f.isVisible(); }));
        ASSERT_TRUE(f.avvioCompletato()) << presenter.texts().join(u'\n').toStdString();
        attendi([this] { return modali.contains(QStringLiteral("Versione")); });
        fermaChiusuraModali();
        presenter.clear();
    }

    app::FormAvvio forms;
};

}  // namespace apptest
