// The data-aware line edit: shows its field's text and writes each change back.
#pragma once

#include <QLineEdit>
#include <functional>

class tCampo;
class tEnlaceDatos;
class tFuenteDatos;

class tDBEdit : public QLineEdit {
    Q_OBJECT
   public:
    explicit tDBEdit(QWidget* Padre = nullptr);
    void SetDataSource(tFuenteDatos* Fuente);
    void SetDataField(const QString& Campo);
    void SetReadOnly(bool Solo_Lectura);
    tEnlaceDatos* Enlace() const { return m_enlace; }
    tCampo* Field() const;

    // The field's text events as this edit serves them. With OnSetText the edit no longer writes
    // each keystroke: the text the user leaves (leaving the edit, Enter, Actualizar_Registro) is
    // handed to it, and it decides what the field gets; False: the text was refused, the field
    // is unchanged and the text stays in the edit to be mended. OnGetText gives the text shown.
    std::function<bool(tCampo& Campo, const QString& Texto)> OnSetText;
    std::function<QString(const tCampo& Campo)> OnGetText;
    // Hands a text the user changed and has not yet given to the field to OnSetText.
    void Actualizar_Registro();
    // Puts Texto in the edit as typed by the user and hands it to the field at once.
    void Escribir_Texto(const QString& Texto);
    // Shows the field's value again (after its display format or text events changed).
    void Refrescar() { Cargar(); }
    // The text the edit holds, blanks of an input mask included ("__/__/____").
    QString Texto_Editado() const;

   Q_SIGNALS:
    // The user changed the text (not a load from the field).
    void Cambiado();

   protected:
    void focusOutEvent(QFocusEvent* E) override;
    void keyPressEvent(QKeyEvent* E) override;

   private:
    void Cargar();
    void Estado();
    tEnlaceDatos* m_enlace;
    bool m_cargando = false;
    bool m_pendiente = false;  // changed by the user, not yet handed to OnSetText
};
