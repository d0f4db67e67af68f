#include "platform/state_reset.h"
#include "report/scelta_file.h"
#include "report/ui/installa.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

/// Runs azione on the file dialog once it is open, then closes it.
void sceltaFileQtQuandoAperto(std::function<void(QFileDialog&)> azione, int tentativi = 400)
{
    QTimer::singleShot(5, [azione, tentativi] {
        if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            azione(*d);
            d->reject();
        } else if (tentativi > 0) {
            sceltaFileQtQuandoAperto(azione, tentativi - 1);
        }
    });
}

TEST(SceltaFileQt, Issue72_EveryColumnOfTheFileDialogShowsItsWholeHeading)
{
    platform::resetAllState();
    report::ui::installa();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile f(dir.filePath(u"Fattura Def.Pdp"_s));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    for (const bool salva : {false, true}) {
        SCOPED_TRACE(salva);
        report::RichiestaFile r;
        r.titolo = u"Prova"_s;
        r.cartella = dir.path();
        r.filtro = u"File Parametri|*.Pdp;*.pdp"_s;
        r.salva = salva;
        bool visto = false;
        sceltaFileQtQuandoAperto([&visto](QFileDialog& d) {
            auto* vista = d.findChild<QTreeView*>(u"treeView"_s);
            ASSERT_NE(vista, nullptr);
            QCoreApplication::processEvents();
            const QHeaderView* h = vista->header();
            for (int c = 1; c < h->count(); ++c) {
                SCOPED_TRACE(h->model()->headerData(c, Qt::Horizontal).toString().toStdString());
                EXPECT_GE(h->sectionSize(c), h->sectionSizeHint(c));
                std::fprintf(stderr, "DBG %s %d %d %d\n",
                             qPrintable(h->model()->headerData(c, Qt::Horizontal).toString()),
                             h->sectionSize(c), h->sectionSizeHint(c),
                             h->fontMetrics().horizontalAdvance(
                                 h->model()->headerData(c, Qt::Horizontal).toString()));
            }
            // Wide enough to show the name beside them.
            const QRect area = d.screen()->availableGeometry();
            EXPECT_GE(d.width(), std::min(900, area.width() - 40));
            visto = true;
        });
        EXPECT_TRUE(report::serviziFile().dialogoFile(r).isEmpty());
        EXPECT_TRUE(visto);
    }
    platform::resetAllState();
}

}  // namespace
