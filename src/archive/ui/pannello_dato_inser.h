#pragma once

// The record editor's side panel: the current field's data, help, info or notes, and the
// element's photo with its commands.

#include <QImage>
#include <QTabWidget>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QTextEdit;

namespace archive::ui {

/// Works on the editor state (archive::statoInser()), as the record editor does.
class PannelloDatoInser : public QTabWidget {
    Q_OBJECT
public:
    /// conFoto: the archive manages photos, so the "Foto" page is shown.
    PannelloDatoInser(bool conFoto, QWidget* parent);

    /// The photo ticks and the help choice of the element just shown; the photo commands
    /// work on an insert or a modify only.
    void impostaTesti(bool modificabile);
    /// The page of the current field, after the help choice and the data view.
    void aggiorna();
    /// The element's photo, or the picture loaded, as the photo ticks ask.
    void aggiornaFoto();
    /// "Carica la foto per tutti" offered; withdrawn, it is also unticked.
    void offriFotoPerTutti(bool offri);
    /// A picture was loaded and is to go to every selected element left.
    bool fotoPerTutti() const;
    /// That picture taken as the next element's own, to be written with its save.
    void riprendiFotoPerTutti();
    /// The picture shown, written with the element's save.
    const QImage& foto() const { return m_foto; }

private:
    QWidget* creaPaginaDato();
    QWidget* creaPaginaFoto();
    void mostraFileHelp(const QString& file);
    void caricaFoto();
    /// The picture read from file becomes the one to save as the element's photo.
    void usaFoto(const QString& file);
    void cancellaFoto();

    int m_vistaDato = 0;
    QImage m_foto;
    /// The picture last loaded from a file, for the remaining selected elements.
    QImage m_fotoCaricata;
    QButtonGroup* m_RadioGroup_Help = nullptr;
    QButtonGroup* m_RadioGroup1 = nullptr;
    QLabel* m_Label2_help = nullptr;
    QLabel* m_Label2_Tab = nullptr;
    QTextEdit* m_RichEdit_help = nullptr;
    QLabel* m_Image1 = nullptr;
    QCheckBox* m_CheckBox_VisFoto = nullptr;
    QCheckBox* m_CheckBox_Foto2 = nullptr;
    QPushButton* m_Button_CaricaFoto = nullptr;
    QPushButton* m_Button_CancellaFoto = nullptr;
    QCheckBox* m_CheckBox_CaricaFotoAuto = nullptr;
    QPushButton* m_Button_Poly = nullptr;
    QCheckBox* m_CheckBox_FotoPrima = nullptr;
};

}  // namespace archive::ui
