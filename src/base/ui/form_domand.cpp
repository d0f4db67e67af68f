#include "base/ui/form_domand.h"

#include "base/ui/colori.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace base::ui {

namespace {

constexpr int kLarghezza = 392;
constexpr int kAltezza = 230;
constexpr int kAltezzaPanel = 41;
constexpr int kLarghezzaBottone = 81;
constexpr int kAltezzaBottone = 25;
constexpr int kIcona = 48;
constexpr int kXSi = 28;
constexpr int kXNo = 114;
constexpr int kXTutti = 200;
constexpr int kXAnnulla = 286;
constexpr int kYTesto = 62;
constexpr int kMargine = 8;
constexpr int kAltezzaCheck = 22;

QLabel* nuovaIcona(QWidget* parent, const QString& name, QStyle::StandardPixmap sp)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setPixmap(parent->style()->standardIcon(sp).pixmap(kIcona, kIcona));
    l->setFixedSize(kIcona, kIcona);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QPushButton* nuovoBottone(QWidget* parent, const QString& name, const QString& text, int x)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(x, (kAltezzaPanel - kAltezzaBottone) / 2, kLarghezzaBottone, kAltezzaBottone);
    return b;
}

}  // namespace

TFormDomand::TFormDomand(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint)
{
    setObjectName(u"FormDomand"_s);
    setModal(true);
    setSizeGripEnabled(false);

    m_label = new QLabel(this);
    m_label->setObjectName(u"Label1"_s);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    // Texts are shown as they are: "<" or "&" in a message is never markup.
    m_label->setTextFormat(Qt::PlainText);

    m_imageDomanda = nuovaIcona(this, u"Image1_pi"_s, QStyle::SP_MessageBoxQuestion);
    m_imageOk = nuovaIcona(this, u"Image_Ok"_s, QStyle::SP_MessageBoxInformation);
    m_imageAvviso = nuovaIcona(this, u"Image_fr"_s, QStyle::SP_MessageBoxWarning);
    m_imageErrore = nuovaIcona(this, u"Image_Er"_s, QStyle::SP_MessageBoxCritical);
    m_imageOk->hide();
    m_imageAvviso->hide();
    m_imageErrore->hide();

    m_letto = new QCheckBox(u"Messaggio letto"_s, this);
    m_letto->setObjectName(u"CheckBox1"_s);
    m_letto->setChecked(true);
    m_nonVisualizzare = new QCheckBox(u"Non visualizzare più questo messaggio"_s, this);
    m_nonVisualizzare->setObjectName(u"CheckBox2"_s);
    m_nonVisualizzare->setToolTip(
        u"Se spuntato viene modificato il parametro che regola la visualizzazione di questo "
        u"messaggio . Il messaggio non verrà più visualizzato finché non si riattiva il "
        u"parametro."_s);

    m_panel = new SfondoGradiente(this);
    m_panel->setObjectName(u"Panel1n"_s);
    m_si = nuovoBottone(m_panel, u"Button1_si"_s, u"&Si"_s, kXSi);
    m_no = nuovoBottone(m_panel, u"Button2_no"_s, u"&No"_s, kXNo);
    m_tutti = nuovoBottone(m_panel, u"Button3_tutti"_s, u"&Tutti"_s, kXTutti);
    m_annulla = nuovoBottone(m_panel, u"Button4_annulla"_s, u"&Annulla"_s, kXAnnulla);

    connect(m_si, &QPushButton::clicked, this, [this] { rispondi(1); });
    connect(m_no, &QPushButton::clicked, this, [this] { rispondi(2); });
    connect(m_tutti, &QPushButton::clicked, this, [this] { rispondi(3); });
    connect(m_annulla, &QPushButton::clicked, this, [this] { rispondi(0); });
    connect(m_letto, &QCheckBox::toggled, m_si, &QPushButton::setEnabled);

    setFixedSize(kLarghezza, kAltezza);
    disponi();
}

void TFormDomand::preparaDomanda(const QString& title, const QString& text, bool showAll,
                                 bool showCancel, bool showDontShowAgain)
{
    setWindowTitle(title);
    m_label->setText(text);
    m_si->setText(u"&Si"_s);
    m_si->move(kXSi, m_si->y());
    m_no->setVisible(true);
    m_tutti->setVisible(showAll);
    m_annulla->setVisible(showCancel);
    // Visible buttons stay packed to the right.
    m_tutti->move(kXTutti, m_tutti->y());
    if (!showAll && !showCancel) {
        m_no->move(kXAnnulla, m_no->y());
    } else if (!showAll) {
        m_no->move(kXTutti - 38, m_no->y());
    } else if (!showCancel) {
        m_no->move(kXTutti - 38, m_no->y());
        m_tutti->move(kXAnnulla, m_tutti->y());
    } else {
        m_no->move(kXNo, m_no->y());
    }
    m_imageDomanda->setVisible(true);
    m_imageOk->hide();
    m_imageAvviso->hide();
    m_imageErrore->hide();
    m_risposta = 0;
    m_letto->setChecked(true);
    m_letto->hide();
    m_si->setEnabled(true);
    m_nonVisualizzare->setChecked(false);
    m_nonVisualizzare->setVisible(showDontShowAgain);
    adattaAltezza();
}

void TFormDomand::preparaMessaggio(const QString& title, const QString& text, bool readConfirmation,
                                   bool showDontShowAgain)
{
    setWindowTitle(title);
    m_label->setText(text);
    m_si->setText(u"&Ok"_s);
    m_no->hide();
    m_tutti->hide();
    m_annulla->hide();
    m_imageDomanda->hide();
    const QString upper = text.toUpper();
    const bool errore = upper.contains(u"ERROR"_s);
    const bool avviso = !errore && upper.contains(u"ATTENZION"_s);
    m_imageErrore->setVisible(errore);
    m_imageAvviso->setVisible(avviso);
    m_imageOk->setVisible(!errore && !avviso);
    m_si->move((kLarghezza - kLarghezzaBottone) / 2, m_si->y());
    m_risposta = 0;
    m_letto->setVisible(readConfirmation);
    m_letto->setChecked(!readConfirmation);
    m_si->setEnabled(m_letto->isChecked());
    m_nonVisualizzare->setChecked(false);
    m_nonVisualizzare->setVisible(showDontShowAgain);
    adattaAltezza();
}

bool TFormDomand::nonVisualizzarePiu() const
{
    return m_nonVisualizzare->isChecked();
}

void TFormDomand::rispondi(int code)
{
    m_risposta = code;
    done(code == 0 ? QDialog::Rejected : QDialog::Accepted);
}

// A long text makes the window taller instead of being cut off.
void TFormDomand::adattaAltezza()
{
    const int larghezzaTesto = kLarghezza - 2 * kMargine;
    const QRect needed = QFontMetrics(m_label->font())
                             .boundingRect(QRect(0, 0, larghezzaTesto, 100000),
                                           Qt::AlignCenter | Qt::TextWordWrap, m_label->text());
    const int altroSpazio = kYTesto + kMargine + 2 * kAltezzaCheck + 2 + kAltezzaPanel;
    int altezza = qMax(kAltezza, needed.height() + altroSpazio);
    if (const QScreen* screen = this->screen())
        altezza = qMin(altezza, qMax(kAltezza, screen->availableGeometry().height() - 80));
    setFixedSize(kLarghezza, altezza);
    disponi();
}

void TFormDomand::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    disponi();
}

void TFormDomand::disponi()
{
    const int w = width();
    const int h = height();
    const int xIcona = (w - kIcona) / 2;
    for (QLabel* icona : {m_imageDomanda, m_imageOk, m_imageAvviso, m_imageErrore})
        icona->move(xIcona, kMargine);
    m_panel->setGeometry(0, h - kAltezzaPanel, w, kAltezzaPanel);
    const int yCheck2 = h - kAltezzaPanel - kAltezzaCheck - 2;
    const int yCheck1 = yCheck2 - kAltezzaCheck;
    m_nonVisualizzare->setGeometry(kMargine * 2, yCheck2, w - kMargine * 4, kAltezzaCheck);
    m_letto->setGeometry(kMargine * 2, yCheck1, w - kMargine * 4, kAltezzaCheck);
    m_label->setGeometry(kMargine, kYTesto, w - 2 * kMargine, yCheck1 - kMargine - kYTesto);
}

void PresenterDialoghi::beep()
{
    QApplication::beep();
}

int PresenterDialoghi::ask(const QString& title, const QString& text, bool showAll, bool showCancel,
                           bool* dontShowAgain)
{
    TFormDomand form(QApplication::activeWindow());
    form.preparaDomanda(title, text, showAll, showCancel, dontShowAgain != nullptr);
    form.exec();
    if (dontShowAgain)
        *dontShowAgain = form.nonVisualizzarePiu();
    return form.risposta();
}

void PresenterDialoghi::message(const QString& title, const QString& text, bool readConfirmation,
                                bool* dontShowAgain)
{
    TFormDomand form(QApplication::activeWindow());
    form.preparaMessaggio(title, text, readConfirmation, dontShowAgain != nullptr);
    form.exec();
    if (dontShowAgain)
        *dontShowAgain = form.nonVisualizzarePiu();
}

void installaPresenterDialoghi()
{
    static PresenterDialoghi presenter;
    base::setPresenter(&presenter);
}

}  // namespace base::ui
