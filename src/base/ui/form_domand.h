#pragma once

// The question and message box, and the presenter that shows the cores' questions through it.

#include "base/presenter.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;

namespace base::ui {

/// The one modal box for questions (Si/No/Tutti/Annulla) and messages (Ok).
class TFormDomand : public QDialog {
    Q_OBJECT
public:
    explicit TFormDomand(QWidget* parent = nullptr);

    /// Question form: "&Si", "&No", optionally "&Tutti" and "&Annulla", packed to the right.
    void preparaDomanda(const QString& title, const QString& text, bool showAll, bool showCancel,
                        bool showDontShowAgain);
    /// Message form: "&Ok" centred; with readConfirmation it stays disabled until
    /// "Messaggio letto" is ticked. The icon follows the text.
    void preparaMessaggio(const QString& title, const QString& text, bool readConfirmation,
                          bool showDontShowAgain);

    /// 1 Si/Ok, 2 No, 3 Tutti, 0 Annulla or closed.
    int risposta() const { return m_risposta; }
    bool nonVisualizzarePiu() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rispondi(int code);
    void adattaAltezza();
    void disponi();
    /// A measure of the box at 100 %, at the window scale.
    int px(int misura) const;
    QPushButton* nuovoBottone(const QString& name, const QString& text, int x);
    void sposta(QPushButton* b, int x);
    void impostaTitolo(const QString& title);

    double m_scala = 1.0;
    int m_risposta = 0;
    QLabel* m_label;
    QLabel* m_imageDomanda;
    QLabel* m_imageOk;
    QLabel* m_imageAvviso;
    QLabel* m_imageErrore;
    QWidget* m_panel;
    QPushButton* m_si;
    QPushButton* m_no;
    QPushButton* m_tutti;
    QPushButton* m_annulla;
    QCheckBox* m_letto;
    QCheckBox* m_nonVisualizzare;
};

/// Shows every question and message of the core through TFormDomand.
class PresenterDialoghi : public base::Presenter {
public:
    void beep() override;
    int ask(const QString& title, const QString& text, bool showAll, bool showCancel,
            bool* dontShowAgain) override;
    void message(const QString& title, const QString& text, bool readConfirmation,
                 bool* dontShowAgain) override;
};

/// Installs TFormDomand as the presenter of the run; the application calls it once at start.
void installaPresenterDialoghi();

}  // namespace base::ui
