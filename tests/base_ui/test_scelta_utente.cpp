#include "base/ui/scelta_utente.h"

#include <QApplication>
#include <QListWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct Vista {
    const char* nome;
    std::function<std::unique_ptr<QAbstractItemView>()> crea;
};

void PrintTo(const Vista& v, std::ostream* os)
{
    *os << v.nome;
}

std::unique_ptr<QAbstractItemView> elenco()
{
    auto v = std::make_unique<QListWidget>();
    v->addItems({u"uno"_s, u"due"_s, u"tre"_s});
    return v;
}

std::unique_ptr<QAbstractItemView> griglia()
{
    auto v = std::make_unique<QTableWidget>(3, 2);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            v->setItem(r, c, new QTableWidgetItem(QString::number(r * 2 + c)));
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return v;
}

std::unique_ptr<QAbstractItemView> albero()
{
    auto v = std::make_unique<QTreeWidget>();
    v->setHeaderHidden(true);
    for (const QString& t : {u"uno"_s, u"due"_s, u"tre"_s})
        new QTreeWidgetItem(v.get(), {t});
    return v;
}

class SceltaUtenteTest : public ::testing::TestWithParam<Vista> {
protected:
    void SetUp() override
    {
        m_vista = GetParam().crea();
        base::ui::SeguiSceltaUtente(m_vista.get(),
                                    [this](const QModelIndex& i) { scelte.push_back(i.row()); });
        m_vista->resize(300, 200);
        m_vista->show();
        QApplication::setActiveWindow(m_vista.get());
        QApplication::processEvents();
    }

    void clic(int riga, Qt::MouseButton tasto = Qt::LeftButton)
    {
        const QModelIndex i = m_vista->model()->index(riga, 0);
        QTest::mouseClick(m_vista->viewport(), tasto, {}, m_vista->visualRect(i).center());
        QApplication::processEvents();
    }

    std::unique_ptr<QAbstractItemView> m_vista;
    std::vector<int> scelte;
};

// The focus arrives by Tab: Qt makes the first row current, which chose nothing; a click on
// that row, or Enter on it, did nothing either, since the current row did not change.
TEST_P(SceltaUtenteTest, Issue97_AClickOrEnterOnTheRowQtMadeCurrentChoosesIt)
{
    m_vista->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(m_vista->currentIndex().row(), 0);
    EXPECT_TRUE(scelte.empty()) << "a row Qt makes current is no choice";

    clic(0);
    EXPECT_EQ(scelte, std::vector<int>{0});
    QTest::keyClick(m_vista.get(), Qt::Key_Return);
    QTest::keyClick(m_vista.get(), Qt::Key_Enter);
    EXPECT_EQ(scelte, (std::vector<int>{0, 0, 0}));

    // Another row, by the mouse or the keys, is chosen once; the right button on the current
    // row chooses nothing, nor does a row set by code until it is clicked.
    clic(2);
    QTest::keyClick(m_vista.get(), Qt::Key_Up);
    EXPECT_EQ(scelte, (std::vector<int>{0, 0, 0, 2, 1}));
    clic(1, Qt::RightButton);
    m_vista->setCurrentIndex(m_vista->model()->index(2, 0));
    QApplication::processEvents();
    EXPECT_EQ(scelte, (std::vector<int>{0, 0, 0, 2, 1}));
    clic(2);
    EXPECT_EQ(scelte, (std::vector<int>{0, 0, 0, 2, 1, 2}));
}

INSTANTIATE_TEST_SUITE_P(Viste, SceltaUtenteTest,
                         ::testing::Values(Vista{"list", elenco}, Vista{"grid", griglia},
                                           Vista{"tree", albero}),
                         [](const ::testing::TestParamInfo<Vista>& i) {
                             return std::string(i.param.nome);
                         });

}  // namespace
