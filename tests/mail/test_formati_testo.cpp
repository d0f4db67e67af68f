/*
 * Checks the mail editor's clipboard and formatting helpers: the paste forms offered for a
 * clipboard content and their labels, the table of sixteen text colours, and the file filter for
 * pictures.
 */
#include "mail/formati_testo.h"

#include <QMimeData>
#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using mail::FormatoIncolla;

namespace {

TEST(FormatiTesto, TheClipboardsContentGivesItsFormsRichestFirst)
{
    // A null pointer and an empty QMimeData both give an empty list, not a default plain-text
    // choice.
    EXPECT_TRUE(mail::formatiIncolla(nullptr).empty());
    QMimeData vuoti;
    EXPECT_TRUE(mail::formatiIncolla(&vuoti).empty());

    QMimeData testo;
    testo.setText(u"ciao"_s);
    EXPECT_EQ(mail::formatiIncolla(&testo), std::vector{FormatoIncolla::Semplice});

    QMimeData html;
    html.setHtml(u"<b>ciao</b>"_s);
    html.setText(u"ciao"_s);
    // HTML together with text gives both forms, formatted first. RTF data alone counts as
    // formatted, and Qt's image type gives only the picture form.
    EXPECT_EQ(mail::formatiIncolla(&html),
              (std::vector{FormatoIncolla::Formattato, FormatoIncolla::Semplice}));

    QMimeData rtf;
    rtf.setData(u"text/rtf"_s, "{\\rtf1 ciao}");
    EXPECT_EQ(mail::formatiIncolla(&rtf), std::vector{FormatoIncolla::Formattato});

    QMimeData immagine;
    immagine.setData(u"application/x-qt-image"_s, "PNG");
    EXPECT_EQ(mail::formatiIncolla(&immagine), std::vector{FormatoIncolla::Immagine});
}

TEST(FormatiTesto, EachFormHasTheNameTheChoiceShows)
{
    EXPECT_EQ(mail::nomeFormatoIncolla(FormatoIncolla::Formattato), u"Testo formattato"_s);
    EXPECT_EQ(mail::nomeFormatoIncolla(FormatoIncolla::Semplice), u"Testo semplice"_s);
    EXPECT_EQ(mail::nomeFormatoIncolla(FormatoIncolla::Immagine), u"Immagine"_s);
}

TEST(FormatiTesto, SixteenNamedColoursEachItsOwnAndThePictureFilterPairs)
{
    QSet<QString> nomi;
    QSet<int> colori;
    // Names and colour values go into sets, so any duplicate would shrink a count below 16.
    for (const mail::ColoreTesto& c : mail::coloriTesto()) {
        nomi.insert(QString::fromUtf16(c.nome));
        colori.insert(int(c.colore));
    }
    EXPECT_EQ(nomi.size(), 16);
    EXPECT_EQ(colori.size(), 16);
    EXPECT_EQ(QString::fromUtf16(mail::coloriTesto().front().nome), u"black"_s);
    EXPECT_EQ(QString::fromUtf16(mail::coloriTesto().back().nome), u"white"_s);
    // Name and pattern alternate, so the count of "|" is odd.
    const QStringList parti = mail::filtroImmaginiTesto().split(u'|');
    // Twelve parts make six name and pattern pairs: the first part names the combined list of
    // extensions, and the last part is a single pattern.
    EXPECT_EQ(parti.size(), 12);
    EXPECT_EQ(parti.front(), u"Immagini (*.bmp;*.wmf;*.emf;*.jpg;*.jpeg;*.gif;*.png)"_s);
    EXPECT_EQ(parti.back(), u"*.png"_s);
}

}  // namespace
