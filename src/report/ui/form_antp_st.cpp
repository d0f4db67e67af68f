/*
 * Shows a report's preview bitmap in a scrolling modal window whose context menu copies it, saves
 * it at a chosen colour depth, prints it or shows the layout coordinates of the last clicked
 * point. ApriAntpSt puts the scale and offsets into the shared StatoAntpSt and then opens the
 * window. A click converts the pixel with PuntoDaPixel and stores the point in the same state,
 * which the caller reads after exec together with ModificaModuloOk. SalvaBitmap writes 16 and 32
 * bits with its own encoder and other depths through Qt's BMP writer. Proposed and last saved
 * names stay in the state between openings.
 */
#include "report/ui/form_antp_st.h"

#include "base/cartelle.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "base/ui/colori.h"
#include "base/ui/cursore_attesa.h"
#include "base/ui/entry_point.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"
#include "report/scelta_file.h"
#include "report/ui/controlli_ui.h"
#include "report/ui/stampa_tabella.h"
#include "shell/ui/contratto_finestra.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDataStream>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace report::ui {

namespace {

int arrotonda(double x)
{
    // nearbyint follows the current rounding mode; with the default mode ties go to even: 2.5
    // gives 2, 3.5 gives 4.
    return static_cast<int>(std::nearbyint(x));
}

// A 16-bit (5-5-5) or 32-bit (B, G, R, unused byte) bitmap file, no compression, bottom-up
// rows padded to 4 bytes. Qt's own writer gives 24 bits for both.
QByteArray bitmapDiretta(const QImage& origine, int bit)
{
    // After the conversion each scanline is an array of QRgb.
    const QImage img = origine.convertToFormat(QImage::Format_RGB32);
    const int w = img.width(), h = img.height();
    const int byteCella = bit / 8;
    // Rows are padded to a multiple of 4 bytes: 3 pixels at 16 bits take 6 bytes and become (6 +
    // 3) & ~3 = 8.
    const int rigaByte = (w * byteCella + 3) & ~3;
    const quint32 dati = quint32(rigaByte) * quint32(h);
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    // A 14-byte file header and a 40-byte info header: the pixels start at offset 54.
    s << quint8('B') << quint8('M') << quint32(14 + 40 + dati) << quint32(0) << quint32(14 + 40);
    // One plane, compression 0, the pixel data size, zero resolution and zero palette counts.
    s << quint32(40) << qint32(w) << qint32(h) << quint16(1) << quint16(bit) << quint32(0) << dati
      << qint32(0) << qint32(0) << quint32(0) << quint32(0);
    // The height is positive, so the last image row is written first.
    for (int y = h - 1; y >= 0; --y) {
        const auto* riga = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb p = riga[x];
            if (bit == 16)
                s << quint16(((qRed(p) >> 3) << 10) | ((qGreen(p) >> 3) << 5) | (qBlue(p) >> 3));
            else
                s << quint8(qBlue(p)) << quint8(qGreen(p)) << quint8(qRed(p)) << quint8(0);
        }
        for (int k = w * byteCella; k < rigaByte; ++k)
            s << quint8(0);
    }
    return out;
}

}  // namespace

StatoAntpSt& statoAntpSt()
{
    // Built before s; when run, its lambda assigns a default StatoAntpSt to the same object.
    static const platform::StateReset reset{[] { statoAntpSt() = {}; }};
    static StatoAntpSt s;
    return s;
}

QPoint PuntoDaPixel(const StatoAntpSt& s, QPoint pixel)
{
    // Divides the pixel by the scale, then subtracts the offset and e: pixel x 300 with D1 2, D3
    // 10 and e 0 gives 140.
    return {arrotonda(base::DividiReali(pixel.x(), s.D1) - s.D3 - s.e),
            arrotonda(base::DividiReali(pixel.y(), s.D2) - s.D4 - s.e)};
}

bool SalvaBitmap(const QImage& immagine, int bit, const QString& file)
{
    QByteArray dati;
    // Depth 1 is thresholded to monochrome and 8 is indexed; any other depth is written as the
    // image is.
    if (bit == 16 || bit == 32) {
        dati = bitmapDiretta(immagine, bit);
    } else {
        QImage img = immagine;
        if (bit == 1)
            img = immagine.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
        else if (bit == 8)
            img = immagine.convertToFormat(QImage::Format_Indexed8);
        // A full palette, or a picture of few colours would be written with 4 bits.
        if (bit == 8 && img.colorCount() < 256)
            img.setColorCount(256);
        QBuffer buffer(&dati);
        buffer.open(QIODevice::WriteOnly);
        // A failure in Qt's writer returns false without a message; a failed file write reports
        // through ErroreTrPiu.
        if (!img.save(&buffer, "BMP"))
            return false;
    }
    const platform::Result esito = platform::writeWholeFile(file, dati);
    if (!esito)
        base::ErroreTrPiu(u"Impossibile scrivere il file "_s, file + u": "_s + esito.message);
    return bool(esito);
}

TFormAntpSt::TFormAntpSt(const QImage& immagine, bool modificaVisibile, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_bitmap(immagine)
{
    setObjectName(u"FormAntpSt"_s);
    setWindowTitle(base::AggiungiPrefissoTitolo(u"Anteprima di Stampa"_s));
    resize(536, 406);
    QPalette sfondo = palette();
    sfondo.setColor(QPalette::Window, base::ui::coloreQt(0xF1EBEB));
    setPalette(sfondo);
    setAutoFillBackground(true);
    new shell::ui::ContrattoFinestra(this, u"FormAntpSt"_s,
                                     shell::ui::ContrattoFinestra::Tipo::Ridimensionabile);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scrollBox1 = new QScrollArea(this);
    m_scrollBox1->setObjectName(u"ScrollBox1"_s);
    m_scrollBox1->setBackgroundRole(QPalette::Window);
    layout->addWidget(m_scrollBox1);

    m_image1 = new QLabel;
    m_image1->setObjectName(u"Image1"_s);
    m_image1->setPixmap(QPixmap::fromImage(m_bitmap));
    // The label takes the picture's size, so the scroll area scrolls over the whole picture.
    m_image1->resize(m_bitmap.size());
    m_image1->setContextMenuPolicy(Qt::CustomContextMenu);
    m_image1->installEventFilter(this);
    m_scrollBox1->setWidget(m_image1);

    m_popupMenu1 = new QMenu(this);
    m_popupMenu1->setObjectName(u"PopupMenu1"_s);
    // Every menu command runs through base::ui::entryPoint.
    const auto voce = [this](const QString& nome, const QString& testo, auto azione) {
        QAction* a = m_popupMenu1->addAction(testo);
        a->setObjectName(nome);
        connect(a, &QAction::triggered, this, [azione] { base::ui::entryPoint(azione); });
        return a;
    };
    m_modificaModulo = voce(u"ModificaModulo1"_s, u"Modifica Modulo"_s, [this] {
        // The caller of ApriAntpSt reads this flag after the window closes.
        statoAntpSt().ModificaModuloOk = true;
        close();
    });
    m_modificaModulo->setVisible(modificaVisibile);
    voce(u"CoordinatePunto1"_s, u"Coordinate punto"_s, [this] { CoordinatePunto(); });
    voce(u"CopiaAppunti1"_s, u"Copia in appunti"_s, [this] { CopiaInAppunti(); });
    voce(u"SalvaMono1"_s, u"Salva immagine monocromatica"_s, [this] { Salva(1); });
    m_popupMenu1->addSeparator();
    voce(u"Salva8bit1"_s, u"Salva immagine a colori (8 bit)"_s, [this] { Salva(2); });
    voce(u"Salva16bit1"_s, u"Salva immagine a colori (16 bit)"_s, [this] { Salva(3); });
    voce(u"Salva32bit1"_s, u"Salva immagine a colori (32 bit)"_s, [this] { Salva(4); });
    m_popupMenu1->addSeparator();
    voce(u"Stampa1"_s, u"Stampa"_s, [this] { Stampa(); });
    connect(m_image1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { m_popupMenu1->popup(m_image1->mapToGlobal(p)); });
}

bool TFormAntpSt::eventFilter(QObject* oggetto, QEvent* evento)
{
    // A release records the point; a mouse context menu records its own position, since the menu
    // takes the release.
    if (oggetto == m_image1) {
        if (evento->type() == QEvent::MouseButtonRelease) {
            registraPunto(static_cast<QMouseEvent*>(evento)->position().toPoint());
        } else if (evento->type() == QEvent::ContextMenu &&
                   static_cast<QContextMenuEvent*>(evento)->reason() == QContextMenuEvent::Mouse) {
            // The menu opens on the right button's press and takes its release: the point
            // the menu's commands read is recorded here.
            registraPunto(static_cast<QContextMenuEvent*>(evento)->pos());
        } else if (evento->type() == QEvent::MouseButtonDblClick && m_modificaModulo->isVisible()) {
            // Double-click acts only while "Modifica Modulo" is offered, and the event is
            // consumed.
            m_modificaModulo->trigger();
            return true;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

void TFormAntpSt::registraPunto(const QPoint& pixel)
{
    StatoAntpSt& s = statoAntpSt();
    const QPoint p = PuntoDaPixel(s, pixel);
    s.PuntoAnteprimaX = p.x();
    s.PuntoAnteprimaY = p.y();
    // The hint shows the point as "x,y".
    m_image1->setToolTip(base::FormattaNumero(0, false, p.x()) + u',' +
                         base::FormattaNumero(0, false, p.y()));
}

void TFormAntpSt::CoordinatePunto()
{
    const StatoAntpSt& s = statoAntpSt();
    base::MostraMessaggio(u"Le coordinate del punto sono"_s + u": x = "_s +
                          base::FormattaNumero(0, false, s.PuntoAnteprimaX) + u"     y = "_s +
                          base::FormattaNumero(0, false, s.PuntoAnteprimaY));
}

void TFormAntpSt::CopiaInAppunti()
{
    base::ui::CursoreAttesa attesa;
    QApplication::clipboard()->setImage(m_bitmap);
}

void TFormAntpSt::Salva(int tipo)
{
    StatoAntpSt& s = statoAntpSt();
    const auto& dialogo = serviziFile().dialogoFile;
    // Without a file dialog service nothing is saved.
    if (!dialogo)
        return;
    RichiestaFile r;
    r.nome = s.NomeImmagineProposto;
    r.cartella =
        base::CartellaDiFileODati(base::cartelle().CartellaScambio, s.UltimaImmagineSalvata);
    r.filtro =
        u"All (*.jpg;*.bmp)|*.jpg;*.bmp;|JPEG Image File (*.jpg)|*.jpg|Bitmaps (*.bmp)|*.bmp"_s;
    r.salva = true;
    const QString scelto = dialogo(r);
    if (scelto.isEmpty())
        return;
    // The folder is remembered before writing, even if the write fails.
    s.UltimaImmagineSalvata = scelto;
    base::ui::CursoreAttesa attesa;
    // Kinds are clamped to 1..4: 0 gives monochrome, 7 gives 32 bits. The file always gets the
    // "bmp" extension, while the proposed name keeps the one chosen.
    static constexpr int bit[] = {0, 1, 8, 16, 32};
    (void)SalvaBitmap(m_bitmap, bit[std::clamp(tipo, 1, 4)],
                      base::CambiaEstensione(scelto, u"bmp"_s));
    s.NomeImmagineProposto = scelto;
}

void TFormAntpSt::Stampa()
{
    const QString file = base::PercorsoStGraf();
    // Prints the 32-bit file written at the shared path; nothing is printed when writing it fails.
    if (SalvaBitmap(m_bitmap, 32, file))
        StampaFileImmagine(file);
}

void ApriAntpSt(bool modificaVisibile, const QString& didascalia, double d1, double d2, double d3,
                double d4, double d5)
{
    StatoAntpSt& s = statoAntpSt();
    // The state is set before the bitmap check, so the flag and scales are reset even when no
    // window opens.
    s.ModificaModuloOk = false;
    s.D1 = d1;
    s.D2 = d2;
    s.D3 = d3;
    s.D4 = d4;
    // A value above 1 is lowered by 2: 3 gives 1, 1.5 gives -0.5; 1 or less is kept.
    s.e = d5 > 1 ? d5 - 2 : d5;
    if (BitmapAnteprima().isNull())
        return;
    TFormAntpSt finestra(BitmapAnteprima(), modificaVisibile, FinestraProprietaria());
    // Without a caption the window keeps "Anteprima di Stampa".
    if (!didascalia.isEmpty())
        finestra.setWindowTitle(base::AggiungiPrefissoTitolo(didascalia));
    finestra.exec();
}

}  // namespace report::ui
