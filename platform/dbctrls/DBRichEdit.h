// The data-aware rich-text control: a rich-text editor bound to a memo field through a data
// source. It shows the current record's document and writes each change back into the field
// while the dataset is in edit or insert state. The field holds RTF; a field holding plain
// text is shown as such. A document's header and footer are kept with it, so editing the body
// never drops them.
#pragma once

#include "platform/db/FuenteDatos.h"

#include <QPointer>
#include <QString>
#include <QTextEdit>
#include <memory>

class QTextDocument;
class tCampo;
class tDataset;

// Reads a field's document into Cuerpo (and the header and footer, when given). A null or
// empty field gives an empty document; text that is not RTF is taken as plain text.
void Leer_Documento_Campo(const tCampo& Campo, QTextDocument* Cuerpo, QTextDocument* Cabecera = nullptr,
                          QTextDocument* Pie = nullptr);
// The RTF bytes as the field keeps them (one character per byte).
QString Texto_Campo_Rtf(const QByteArray& Rtf);
QByteArray Rtf_De_Campo(const tCampo& Campo);

class tDBRichEdit : public QTextEdit {
    Q_OBJECT
   public:
    explicit tDBRichEdit(QWidget* Padre = nullptr);
    ~tDBRichEdit() override;

    void SetDataSource(tFuenteDatos* Fuente);
    tFuenteDatos* DataSource() const { return m_fuente; }
    void SetDataField(const QString& Campo);
    const QString& DataField() const { return m_campo; }
    // The bound field of the current record, or null (no source, closed dataset, no such field).
    tCampo* Field() const;
    tDataset* DataSet() const;

    // The whole document as RTF (the header and footer included).
    QByteArray Rtf() const;
    // The document as the control shows it, read again from the field.
    void Cargar_Campo();

    QTextDocument* Cabecera() const { return m_cabecera.get(); }
    QTextDocument* Pie() const { return m_pie.get(); }

   Q_SIGNALS:
    // The user changed the document (not a load from the field).
    void Cambiado();

   private:
    void Escribir_Campo();

    QPointer<tFuenteDatos> m_fuente;
    QString m_campo;
    std::unique_ptr<QTextDocument> m_cabecera, m_pie;
    bool m_cargando = false;
    bool m_escribiendo = false;
    // The undo and redo steps the document had when its record was last shown: a change that
    // leaves them so on an unmodified document is a pass that only marks the text (the
    // spelling underlines), not the user's.
    int m_deshacer_cargado = 0;
    bool m_rehacer_cargado = false;
};
