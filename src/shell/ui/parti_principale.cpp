/*
 * Draws and places the main window's fixed parts. SfondoPrincipale paints the theme gradient and
 * stretches its picture label under every other child. Once posizionaPulsanteFine has been called,
 * it keeps the exit button and the logo at the bottom corners on each resize. Clicks on the
 * picture or the logo become versioneRichiesta through an event filter. The picture file is chosen
 * by the label's height and loaded again only when that height changes. DivisoreSfumato paints a
 * fixed horizontal gradient, and BarraStatoPrincipale holds three status labels.
 */
#include "shell/ui/parti_principale.h"

#include "base/impostazioni.h"
#include "base/nomi_file.h"
#include "platform/paths.h"
#include "shell/avvio_programma.h"
#include "shell/ui/contratto_finestra.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>

#include <cmath>

using namespace Qt::StringLiterals;

namespace shell::ui {

namespace {

// Gap in pixels between each anchored widget and the panel's edges.
constexpr int kMargineAngoli = 8;
// A picture label taller than this gets BRV-1.png, and a shorter one gets BRV-2.png.
constexpr int kAltezzaSfondoAlta = 544;
constexpr quint32 kColoreFine = 0x903B09;
constexpr quint32 kInizioDivisore = 0xF0FBFF;
constexpr quint32 kFineDivisore = 0x4080FF;

}  // namespace

SfondoPrincipale::SfondoPrincipale(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"Panel1"_s);
    m_image1 = new QLabel(this);
    m_image1->setObjectName(u"Image1"_s);
    m_image1->setAlignment(Qt::AlignCenter);
    m_image1->setAttribute(Qt::WA_TranslucentBackground);

    // No logo picture comes with the program: the logo is the product's name.
    m_imageTarvo = new QLabel(NomeProgramma() + u' ' + VersioneProgramma(), this);
    m_imageTarvo->setObjectName(u"Image_tarvo"_s);
    QFont logo(u"Times New Roman"_s);
    logo.setPixelSize(34);
    logo.setItalic(true);
    logo.setBold(true);
    m_imageTarvo->setFont(logo);
    m_imageTarvo->setStyleSheet(u"color: navy;"_s);
    m_imageTarvo->setCursor(Qt::PointingHandCursor);
    m_imageTarvo->adjustSize();

    m_bitBtn1 = new QPushButton(u"F i n e"_s, this);
    m_bitBtn1->setObjectName(u"BitBtn1"_s);
    m_bitBtn1->setStyleSheet(u"color: %1; font-weight: bold;"_s.arg(coloreQt(kColoreFine).name()));
    m_bitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    m_bitBtn1->setMinimumSize(110, 36);
    m_bitBtn1->adjustSize();

    // The filter sits on this panel, so the labels' clicks reach eventFilter without a QLabel
    // subclass.
    m_image1->installEventFilter(this);
    m_imageTarvo->installEventFilter(this);
}

void SfondoPrincipale::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, coloreQt(base::impostazioni().ColoreChiaro));
    g.setColorAt(1, coloreQt(base::impostazioni().ColoreScuro));
    p.fillRect(rect(), g);
}

void SfondoPrincipale::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    m_image1->setGeometry(rect());
    // Lowered so that the full-size picture label never covers the logo or the exit button.
    m_image1->lower();
    // Until posizionaPulsanteFine runs, the button and the logo keep the positions they were given
    // elsewhere.
    if (m_pulsanteFinePosizionato)
        ancora();
    emit ridimensionato();
}

bool SfondoPrincipale::eventFilter(QObject* oggetto, QEvent* evento)
{
    if ((oggetto == m_image1 && evento->type() == QEvent::MouseButtonDblClick) ||
        (oggetto == m_imageTarvo && evento->type() == QEvent::MouseButtonRelease)) {
        emit versioneRichiesta();
        // Returning true consumes the click, so the label does not handle it further.
        return true;
    }
    return QWidget::eventFilter(oggetto, evento);
}

void SfondoPrincipale::ancora()
{
    m_bitBtn1->move(width() - m_bitBtn1->width() - kMargineAngoli,
                    height() - m_bitBtn1->height() - kMargineAngoli);
    m_imageTarvo->move(kMargineAngoli, height() - m_imageTarvo->height() - kMargineAngoli);
}

void SfondoPrincipale::posizionaPulsanteFine()
{
    if (m_pulsanteFinePosizionato)
        return;
    m_pulsanteFinePosizionato = true;
    ancora();
}

void SfondoPrincipale::adatta()
{
    // For example, a logo 40 pixels tall needs a panel taller than 96 pixels (2.4 × 40) before the
    // picture and logo are shown.
    const bool visibile = height() > static_cast<int>(std::nearbyint(2.4 * m_imageTarvo->height()));
    m_image1->setVisible(visibile);
    m_imageTarvo->setVisible(visibile);
}

void SfondoPrincipale::aggiorna()
{
    // A failed load leaves m_caricato false, so every call tries again.
    if (!m_caricato || m_image1->height() != m_altezzaCaricata)
        carica();
}

void SfondoPrincipale::carica()
{
    const QString nome = m_image1->height() > kAltezzaSfondoAlta ? u"BRV-1.png"_s : u"BRV-2.png"_s;
    const QString file = platform::findExistingPath(base::PercorsoProgramma(nome));
    // A missing or unreadable file keeps whatever picture was shown before and leaves the loaded
    // height unchanged.
    if (!QFileInfo::exists(file))
        return;
    const QPixmap immagine(file);
    if (immagine.isNull())
        return;
    m_image1->setPixmap(immagine);
    m_caricato = true;
    // The height is recorded only after a successful load, so aggiorna reloads once the label's
    // height differs from it.
    m_altezzaCaricata = m_image1->height();
}

DivisoreSfumato::DivisoreSfumato(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"Splitter1"_s);
    setFixedHeight(4);
}

void DivisoreSfumato::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient g(0, 0, width(), 0);
    g.setColorAt(0, coloreQt(kInizioDivisore));
    g.setColorAt(1, coloreQt(kFineDivisore));
    p.fillRect(rect(), g);
}

BarraStatoPrincipale::BarraStatoPrincipale(QWidget* parent) : QStatusBar(parent)
{
    setObjectName(u"StatusBar1"_s);
    setSizeGripEnabled(false);
    const std::array<int, 3> larghezze = {255, 50, 50};
    for (std::size_t i = 0; i < m_pannelli.size(); ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(u"StatusBar1_Panel"_s + QString::number(i));
        l->setStyleSheet(u"color: blue;"_s);
        l->setMinimumWidth(larghezze[i]);
        // Only the third panel gets stretch 1, so it takes the bar's spare width.
        addWidget(l, i == 2 ? 1 : 0);
        m_pannelli[i] = l;
    }
}

void BarraStatoPrincipale::mostra(const std::array<QString, 3>& testi)
{
    for (std::size_t i = 0; i < testi.size(); ++i)
        m_pannelli[i]->setText(testi[i]);
    // Only the first two panels are fixed to their text. For example, text 200 pixels wide on a
    // bar 1000 pixels wide gives 200 + 30 = 230.
    for (std::size_t i = 0; i < 2; ++i) {
        const double testo = m_pannelli[i]->fontMetrics().horizontalAdvance(testi[i]);
        m_pannelli[i]->setFixedWidth(static_cast<int>(std::nearbyint(testo + 0.03 * width())));
    }
}

}  // namespace shell::ui
