// The sheet's format, rename and page set-up dialogs.
#include "platform/sheet/vista/DialogosHoja.h"

#include "platform/sheet/Libro.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Builds and runs the modal dialogs that change a range's style, a sheet's name and a sheet's page
// set-up. Each starts from the current values, uses the Ok and Cancel buttons made here, and waits
// in exec. The format and page dialogs write after Ok; the rename dialog writes while it is still
// open, so that a refusal can be shown in it. The format dialog compares its widgets with the
// style of the range's first cell and hands the book a function that applies the differences.
QDialogButtonBox* Botones(QDialog* D) {
    auto* b = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, D);
    b->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("BtnAceptar"));
    b->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Ok"));
    b->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("BtnCancelar"));
    b->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    QObject::connect(b, &QDialogButtonBox::accepted, D, &QDialog::accept);
    QObject::connect(b, &QDialogButtonBox::rejected, D, &QDialog::reject);
    return b;
}

// One line of a combo box. Valor travels as the item's data, so the dialogs read a choice by its
// value and the order of the lines can change freely.
struct tOpcion {
    const char* Texto;
    int Valor;
};
QComboBox* Combo(QWidget* Padre, const char* Nombre, std::initializer_list<tOpcion> Opciones, int Actual) {
    auto* c = new QComboBox(Padre);
    c->setObjectName(QLatin1String(Nombre));
    for (const tOpcion& o : Opciones) c->addItem(QLatin1String(o.Texto), o.Valor);
    // findData gives -1 for a value that is not among the options; the first option is then shown.
    c->setCurrentIndex(std::max(0, c->findData(Actual)));
    return c;
}
}  // namespace

bool Dialogo_Formato_Celdas(QWidget* Padre, tLibro& Libro, int Hoja, const tRango& Rango) {
    // The top left cell stands for the whole range: its style fills the widgets and is the base
    // against which changes are measured.
    const tEstiloCelda inicial = Libro.Estilo_Celda(Hoja, Rango.Fila1, Rango.Columna1);
    QDialog d(Padre);
    d.setObjectName(QStringLiteral("FormFormatoCeldas"));
    d.setWindowTitle(QStringLiteral("Format cells"));
    auto* capa = new QVBoxLayout(&d);
    auto* paginas = new QTabWidget(&d);
    capa->addWidget(paginas);

    auto* numero = new QWidget(paginas);
    auto* fn = new QFormLayout(numero);
    auto* formato = new QComboBox(numero);
    formato->setObjectName(QStringLiteral("cbFormato"));
    formato->setEditable(true);
    formato->addItems({QStringLiteral("General"), QStringLiteral("0"), QStringLiteral("0.00"), QStringLiteral("#,##0"),
                       QStringLiteral("#,##0.00"), QStringLiteral("0%"), QStringLiteral("0.00%"),
                       QStringLiteral("dd/mm/yyyy"), QStringLiteral("d-mmm-yy"), QStringLiteral("hh:mm"),
                       QStringLiteral("dd/mm/yyyy hh:mm"), QStringLiteral("@")});
    // The box is editable, so a format missing from the list is still shown as it is and survives
    // an Ok.
    formato->setCurrentText(inicial.Formato);
    fn->addRow(QStringLiteral("Number format:"), formato);
    paginas->addTab(numero, QStringLiteral("Number"));

    auto* alin = new QWidget(paginas);
    auto* fa = new QFormLayout(alin);
    auto* horizontal = Combo(alin, "cbHorizontal",
                             {{"General", 0}, {"Left", 1}, {"Center", 2}, {"Right", 3}, {"Fill", 4}, {"Justify", 5},
                              {"Center across selection", 6}},
                             int(inicial.Horizontal));
    auto* vertical = Combo(alin, "cbVertical", {{"Top", 0}, {"Center", 1}, {"Bottom", 2}, {"Justify", 3}},
                           int(inicial.Vertical));
    auto* ajustar = new QCheckBox(QStringLiteral("Wrap text"), alin);
    ajustar->setObjectName(QStringLiteral("chbAjustar"));
    ajustar->setChecked(inicial.Ajustar_Texto);
    fa->addRow(QStringLiteral("Horizontal:"), horizontal);
    fa->addRow(QStringLiteral("Vertical:"), vertical);
    fa->addRow(QString(), ajustar);
    paginas->addTab(alin, QStringLiteral("Alignment"));

    auto* fuente = new QWidget(paginas);
    auto* ff = new QFormLayout(fuente);
    auto* nombre = new QFontComboBox(fuente);
    nombre->setObjectName(QStringLiteral("cbFuente"));
    nombre->setCurrentFont(QFont(inicial.Fuente));
    auto* tamano = new QSpinBox(fuente);
    tamano->setObjectName(QStringLiteral("seTamano"));
    tamano->setRange(1, 99);
    // Sizes are stored in twentieths of a point: 200 shows as 10.
    tamano->setValue(std::max(1, inicial.Tamano / 20));
    QCheckBox* bits[4];
    const char* textos[4] = {"Bold", "Italic", "Underline", "Strikeout"};
    ff->addRow(QStringLiteral("Font:"), nombre);
    ff->addRow(QStringLiteral("Size:"), tamano);
    for (int i = 0; i < 4; ++i) {
        bits[i] = new QCheckBox(QLatin1String(textos[i]), fuente);
        // Box i stands for bit i of Estilo_Fuente: bold 1, italic 2, underline 4, strikeout 8. The
        // order of textos must follow the bits.
        bits[i]->setChecked(inicial.Estilo_Fuente & (1 << i));
        ff->addRow(QString(), bits[i]);
    }
    // A colour outside entries 8 to 63, such as the automatic one, has no palette value, so the
    // picker opens on black.
    uint32_t color = inicial.Color >= Primer_Color_Paleta && inicial.Color < Primer_Color_Paleta + Colores_Paleta
                         ? Libro.Paleta().Color(inicial.Color)
                         : 0;
    bool colorCambiado = false;
    auto* botonColor = new QPushButton(QStringLiteral("Colour..."), fuente);
    botonColor->setObjectName(QStringLiteral("BtnColor"));
    QObject::connect(botonColor, &QPushButton::clicked, &d, [&] {
        const QColor c = QColorDialog::getColor(QColor(QRgb(color)), &d);
        // An invalid colour means that the picker was cancelled; the earlier choice then stands.
        if (c.isValid()) color = c.rgb() & 0xFFFFFF, colorCambiado = true;
    });
    ff->addRow(QStringLiteral("Colour:"), botonColor);
    paginas->addTab(fuente, QStringLiteral("Font"));

    auto* borde = new QWidget(paginas);
    auto* fb = new QFormLayout(borde);
    QComboBox* lados[4];
    const char* nombresLado[4] = {"Left:", "Top:", "Right:", "Bottom:"};
    for (int l = 0; l < 4; ++l) {
        lados[l] = Combo(borde, "cbBorde", {{"None", 0}, {"Thin", 1}, {"Thick", 5}, {"Double", 6}}, inicial.Bordes[l]);
        // An edge kind that the four options lack would show as "None" and be written as a change
        // on Ok. The extra "Other" item carries its number through unchanged.
        if (lados[l]->findData(int(inicial.Bordes[l])) < 0) lados[l]->addItem(QStringLiteral("Other"), int(inicial.Bordes[l]));
        lados[l]->setCurrentIndex(lados[l]->findData(int(inicial.Bordes[l])));
        fb->addRow(QLatin1String(nombresLado[l]), lados[l]);
    }
    uint16_t fondo = inicial.Color_Fondo;
    bool fondoCambiado = false;
    auto* botonFondo = new QPushButton(QStringLiteral("Fill colour..."), borde);
    auto* sinFondo = new QPushButton(QStringLiteral("No fill"), borde);
    QObject::connect(botonFondo, &QPushButton::clicked, &d, [&] {
        const QColor c = QColorDialog::getColor(Qt::white, &d);
        // The fill is turned into a palette entry at once, while the font colour stays RGB until
        // Ok so that the picker can open on it again.
        if (c.isValid()) fondo = uint16_t(Libro.Paleta().Mas_Cercano(c.rgb() & 0xFFFFFF)), fondoCambiado = true;
    });
    // Entry 0 means no fill. The flag is needed here too, as otherwise the 0 would not be taken
    // over after Ok.
    QObject::connect(sinFondo, &QPushButton::clicked, &d, [&] { fondo = 0, fondoCambiado = true; });
    fb->addRow(botonFondo, sinFondo);
    paginas->addTab(borde, QStringLiteral("Border and fill"));
    capa->addWidget(Botones(&d));

    // The book has not been touched up to this point, so Cancel has nothing to undo.
    if (d.exec() != QDialog::Accepted) return false;
    // Only what changed is written, so a range of different fonts keeps them when only the
    // alignment was set.
    tEstiloCelda nuevo = inicial;
    // A blank format falls back to General instead of storing an empty text.
    nuevo.Formato = formato->currentText().trimmed().isEmpty() ? QStringLiteral("General") : formato->currentText().trimmed();
    nuevo.Horizontal = tAlineacionH(horizontal->currentData().toInt());
    nuevo.Vertical = tAlineacionV(vertical->currentData().toInt());
    nuevo.Ajustar_Texto = ajustar->isChecked();
    nuevo.Fuente = nombre->currentFont().family();
    nuevo.Tamano = tamano->value() * 20;
    nuevo.Estilo_Fuente = 0;
    for (int i = 0; i < 4; ++i)
        if (bits[i]->isChecked()) nuevo.Estilo_Fuente |= uint8_t(1 << i);
    // Mas_Cercano returns an entry from 8 to 63 for whatever it is given. Without the flag, an
    // automatic colour would be replaced by a fixed one on each Ok.
    if (colorCambiado) nuevo.Color = uint16_t(Libro.Paleta().Mas_Cercano(color));
    for (int l = 0; l < 4; ++l) nuevo.Bordes[l] = uint8_t(lados[l]->currentData().toInt());
    if (fondoCambiado) nuevo.Color_Fondo = fondo;
    const tEstiloCelda a = inicial;
    return Libro.Cambiar_Estilo(
        Hoja, Rango,
        [a, nuevo](tEstiloCelda& e) {
            // Each test compares the dialog's result with the first cell, not with e, the cell
            // being written. A property left alone in the dialog therefore keeps its own value in
            // every cell.
            if (nuevo.Formato != a.Formato) e.Formato = nuevo.Formato;
            if (nuevo.Horizontal != a.Horizontal) e.Horizontal = nuevo.Horizontal;
            if (nuevo.Vertical != a.Vertical) e.Vertical = nuevo.Vertical;
            if (nuevo.Ajustar_Texto != a.Ajustar_Texto) e.Ajustar_Texto = nuevo.Ajustar_Texto;
            if (nuevo.Fuente != a.Fuente) e.Fuente = nuevo.Fuente;
            if (nuevo.Tamano != a.Tamano) e.Tamano = nuevo.Tamano;
            for (int i = 0; i < 4; ++i) {
                const uint8_t bit = uint8_t(1 << i);
                // The font bits are compared one by one. If the first cell is bold (1) and the
                // user adds italic, nuevo has 3 and just bit 2 differs; an underlined cell of the
                // range goes from 4 to 6 and does not become bold.
                if ((nuevo.Estilo_Fuente & bit) != (a.Estilo_Fuente & bit))
                    e.Estilo_Fuente = uint8_t((e.Estilo_Fuente & ~bit) | (nuevo.Estilo_Fuente & bit));
            }
            if (nuevo.Color != a.Color) e.Color = nuevo.Color;
            for (int l = 0; l < 4; ++l)
                if (nuevo.Bordes[l] != a.Bordes[l]) e.Bordes[l] = nuevo.Bordes[l];
            if (nuevo.Color_Fondo != a.Color_Fondo) e.Color_Fondo = nuevo.Color_Fondo;
        },
        QStringLiteral("Format cells"));
}

bool Dialogo_Renombrar_Hoja(QWidget* Padre, tLibro& Libro, int Hoja) {
    QDialog d(Padre);
    d.setObjectName(QStringLiteral("FormRenombrarHoja"));
    d.setWindowTitle(QStringLiteral("Rename sheet"));
    auto* capa = new QVBoxLayout(&d);
    capa->addWidget(new QLabel(QStringLiteral("Sheet name:"), &d));
    auto* nombre = new QLineEdit(Libro.Nombre_Hoja(Hoja), &d);
    nombre->setObjectName(QStringLiteral("edNombre"));
    // Sheet names in .xls files hold at most 31 characters.
    nombre->setMaxLength(31);
    nombre->selectAll();
    capa->addWidget(nombre);
    auto* error = new QLabel(&d);
    error->setObjectName(QStringLiteral("lbError"));
    error->setStyleSheet(QStringLiteral("color: #B00000"));
    error->hide();
    capa->addWidget(error);
    auto* b = Botones(&d);
    capa->addWidget(b);
    // Botones has already tied Ok to accept, which would close the dialog before the book has
    // judged the name. That link must go before the checking one is added.
    QObject::disconnect(b, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(b, &QDialogButtonBox::accepted, &d, [&] {
        const QString n = nombre->text().trimmed();
        // An unchanged name closes the dialog as a cancel, so the caller gets false and no rename
        // is asked of the book.
        if (n == Libro.Nombre_Hoja(Hoja)) return d.reject();
        if (Libro.Renombrar_Hoja(Hoja, n)) return d.accept();
        // On a refusal neither accept nor reject is called, so the dialog stays open with the
        // book's own message.
        error->setText(Libro.Error());
        error->show();
    });
    return d.exec() == QDialog::Accepted;
}

bool Dialogo_Pagina_Hoja(QWidget* Padre, tPaginaHoja& Pagina) {
    QDialog d(Padre);
    d.setObjectName(QStringLiteral("FormPaginaHoja"));
    d.setWindowTitle(QStringLiteral("Page setup"));
    auto* capa = new QFormLayout(&d);
    auto* orientacion =
        Combo(&d, "cbOrientacion", {{"Automatic (by the columns' width)", 0}, {"Portrait", 1}}, Pagina.Vertical ? 1 : 0);
    capa->addRow(QStringLiteral("Orientation:"), orientacion);
    capa->addRow(Botones(&d));
    if (d.exec() != QDialog::Accepted) return false;
    // Pagina is written after Ok only; a cancel leaves the caller's set-up as it was.
    Pagina.Vertical = orientacion->currentData().toInt() == 1;
    return true;
}
