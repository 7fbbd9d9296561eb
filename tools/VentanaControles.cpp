// A test window of the entry controls: a book-like record of a throwaway SQLite table with a
// title, a purchase date and its date button, a duration, a price, a rating list with its
// arrows, an ownership list with pictures and notes, switched between viewing and editing as
// the edit dialogs do. With "--capturas FOLDER" it saves the window in view mode, in edit mode
// with a field focused, and with the date picker open, then quits.
#include "platform/db/Campo.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/Dialecto.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Sesion.h"
#include "platform/db/Tabla.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBMemo.h"
#include "shell/BotonFecha.h"
#include "shell/Calendario.h"
#include "shell/ComboUpDn.h"
#include "shell/FormComun.h"
#include "shell/ImgComboBox.h"
#include "shell/LabelTevo.h"
#include "base/UtilFechas.h"
#include "shell/UtilSistemaEntrada.h"
#include "shell/UtilSistemaEstilo.h"
#include "shell/InstalarVentanas.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace {
// Returns a pixmap of 16 by 16, the size the image list further down is created with.
QPixmap Punto(const QColor& Color) {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter l(&p);
    l.setRenderHint(QPainter::Antialiasing);
    l.setBrush(Color);
    l.setPen(Color.darker());
    l.drawEllipse(2, 2, 12, 12);
    return p;
}
}  // namespace

// The record is opened first, the controls are then built and bound to it row by row, and the
// input helpers and the view mode are applied once all of them exist. The buttons and the timed
// captures go through the same handlers, so a capture shows what a user's clicks would produce.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Instalar_Ventanas_Programa();
    Configurar_Formato_Fecha();
    // The session and the database are declared later, so they are destroyed before this folder is
    // removed.
    QTemporaryDir carpeta;
    tSesion sesion(QStringLiteral("SesionControles"));
    tBaseDatos bd(sesion, QStringLiteral("DbControles"));
    bd.Directory = carpeta.path();
    bd.CrearSiFalta = true;
    bd.Open();
    const tMotor m = bd.Motor();
    // Column types are asked of the dialect for the engine in use instead of being written into
    // the SQL. A size of 0 stands for types that take none here, such as dates and memos.
    auto t = [m](tTipoCampo Tipo, int Tamano = 0) { return Dialecto::Tipo_Sql(Tipo, Tamano, m); };
    // The seven types fill %1 to %7 in column order. Passing them in a single arg call replaces
    // the markers in one pass, so the text of one type cannot be mistaken for a later marker.
    bd.Ejecutar_Sql(QStringLiteral("CREATE TABLE BdLibros (Id %1, sTitulo %2, FechaCompra %3, Duracion %4, Precio %5, "
                                   "sValoracion %6, mNotas %7)")
                        .arg(t(tTipoCampo::AutoInc), t(tTipoCampo::String, 100), t(tTipoCampo::Date),
                             t(tTipoCampo::Time), t(tTipoCampo::Float), t(tTipoCampo::String, 20), t(tTipoCampo::Memo)));
    // Id is left out because it is an AutoInc column and the engine numbers the row.
    bd.Ejecutar_Sql("INSERT INTO BdLibros (sTitulo, FechaCompra, Duracion, Precio, sValoracion, mNotas) VALUES "
                    "('The Sea Road', '2019-04-12', '00:52:40', 18.5, 'Good', 'Read in one sitting.')");
    tTabla tabla(bd, QStringLiteral("TblLibros"));
    tabla.TableName = QStringLiteral("BdLibros");
    tFuenteDatos fuente;
    fuente.SetDataSet(&tabla);
    tabla.Open();

    // Declared after tabla and fuente, so the bound controls are destroyed before the data they
    // read.
    QWidget ventana;
    ventana.setObjectName(QStringLiteral("VentanaControles"));
    ventana.setWindowTitle(QStringLiteral("Entry controls"));
    auto* panel = new QFrame(&ventana);
    panel->setObjectName(QStringLiteral("PanelDatos"));
    auto* rejilla = new QGridLayout(panel);
    int fila = 0;
    // Puts the label in column 0 of the current row without advancing fila; the caller's own
    // fila++ does that when it places the control. It must therefore be called before the control
    // is added, or the label would land one row too low. The buddy makes the letter marked with &
    // move the focus to the control.
    auto etiqueta = [&](const QString& Texto, QWidget* Control) {
        auto* l = new tLabelTevo(Texto, panel);
        l->setBuddy(Control);
        rejilla->addWidget(l, fila, 0);
    };
    auto* edTitulo = new tDBEdit(panel);
    edTitulo->setObjectName(QStringLiteral("edTitulo"));
    edTitulo->SetDataSource(&fuente);
    edTitulo->SetDataField(QStringLiteral("sTitulo"));
    etiqueta(QStringLiteral("&Title"), edTitulo);
    // Spans columns 1 to 3, so the title uses the full width, unlike the controls that take only
    // column 1.
    rejilla->addWidget(edTitulo, fila++, 1, 1, 3);

    auto* edFecha = new tDBEdit(panel);
    edFecha->setObjectName(QStringLiteral("edFechaCompra"));
    edFecha->SetDataSource(&fuente);
    edFecha->SetDataField(QStringLiteral("FechaCompra"));
    edFecha->setFixedWidth(100);
    auto* btnFecha = new tBotonFecha(panel);
    btnFecha->setObjectName(QStringLiteral("BtnFechaCompra"));
    btnFecha->SetEditComp(edFecha);
    btnFecha->fVacia = true;
    btnFecha->setFixedSize(26, 24);
    etiqueta(QStringLiteral("Purchase &date"), edFecha);
    // The edit and its button share a nested layout, and the stretch at the end takes the spare
    // width so they stay side by side at the left.
    auto* filaFecha = new QHBoxLayout;
    filaFecha->addWidget(edFecha);
    filaFecha->addWidget(btnFecha);
    filaFecha->addStretch();
    rejilla->addLayout(filaFecha, fila++, 1, 1, 3);

    auto* edDuracion = new tDBEdit(panel);
    edDuracion->setObjectName(QStringLiteral("edDuracion"));
    edDuracion->SetDataSource(&fuente);
    edDuracion->SetDataField(QStringLiteral("Duracion"));
    etiqueta(QStringLiteral("D&uration"), edDuracion);
    rejilla->addWidget(edDuracion, fila++, 1, Qt::AlignLeft);

    auto* edPrecio = new tDBEdit(panel);
    edPrecio->setObjectName(QStringLiteral("edPrecio"));
    edPrecio->SetDataSource(&fuente);
    edPrecio->SetDataField(QStringLiteral("Precio"));
    edPrecio->setFixedWidth(100);
    // The format is set on the field after the edit was bound to it, so Refrescar is needed for
    // the text to be built again. With two fixed decimals, 18.5 gains a trailing zero. The table
    // must be open by now for FieldByName to find the field.
    tabla.FieldByName(QStringLiteral("Precio")).DisplayFormat = QStringLiteral("#,##0.00");
    edPrecio->Refrescar();
    etiqueta(QStringLiteral("&Price"), edPrecio);
    rejilla->addWidget(edPrecio, fila++, 1, Qt::AlignLeft);

    auto* cbValoracion = new QComboBox(panel);
    cbValoracion->setObjectName(QStringLiteral("cbValoracion"));
    cbValoracion->addItems({QStringLiteral("Poor"), QStringLiteral("Fair"), QStringLiteral("Good"),
                            QStringLiteral("Very good"), QStringLiteral("Excellent")});
    // This combo is not bound to the table. Index 2 is "Good", counting from 0, set by hand to
    // agree with the sValoracion of the inserted row.
    cbValoracion->setCurrentIndex(2);
    auto* flechas = new tComboUpDn(panel);
    flechas->SetAssociate(cbValoracion);
    etiqueta(QStringLiteral("&Rating"), cbValoracion);
    auto* filaValoracion = new QHBoxLayout;
    filaValoracion->addWidget(cbValoracion);
    filaValoracion->addWidget(flechas);
    filaValoracion->addStretch();
    rejilla->addLayout(filaValoracion, fila++, 1, 1, 3);

    // The pictures at positions 0, 1 and 2 are green, amber and red, to go with Owned, Lent and
    // Wanted, so both lists must keep the same order.
    tListaImagenes imagenes(16, 16, nullptr);
    imagenes.Poner(0, Punto(QColor(0x30, 0xA0, 0x30)));
    imagenes.Poner(1, Punto(QColor(0xE0, 0xA0, 0x20)));
    imagenes.Poner(2, Punto(QColor(0xC0, 0x30, 0x30)));
    auto* cbEstado = new TImgComboBox(panel);
    cbEstado->setObjectName(QStringLiteral("cbEstado"));
    cbEstado->addItems({QStringLiteral("Owned"), QStringLiteral("Lent"), QStringLiteral("Wanted")});
    cbEstado->SetImageList(&imagenes);
    etiqueta(QStringLiteral("&Status"), cbEstado);
    rejilla->addWidget(cbEstado, fila++, 1, Qt::AlignLeft);

    auto* mNotas = new tDBMemo(panel);
    mNotas->setObjectName(QStringLiteral("mNotas"));
    mNotas->SetDataSource(&fuente);
    mNotas->SetDataField(QStringLiteral("mNotas"));
    etiqueta(QStringLiteral("&Notes"), mNotas);
    rejilla->addWidget(mNotas, fila++, 1, 1, 3);
    // Spare width goes to column 3, which only the spanning rows reach, so the short controls in
    // column 1 do not drift away from their labels.
    rejilla->setColumnStretch(3, 1);

    // A frame beside the data panel, not inside it, so the calls that enable and colour that panel
    // leave these buttons to be set one by one.
    auto* botones = new QFrame(&ventana);
    botones->setObjectName(QStringLiteral("PanelBotones"));
    auto* btnEditar = new QPushButton(QStringLiteral("&Edit"), botones);
    auto* btnAceptar = new QPushButton(QStringLiteral("&OK"), botones);
    auto* btnCancelar = new QPushButton(QStringLiteral("&Cancel"), botones);
    auto* filaBotones = new QHBoxLayout(botones);
    filaBotones->addStretch();
    for (QPushButton* b : {btnEditar, btnAceptar, btnCancelar}) filaBotones->addWidget(b);
    filaBotones->addStretch();
    auto* principal = new QVBoxLayout(&ventana);
    // The stretch of 1 gives extra height to the data panel, while the button row keeps its own.
    principal->addWidget(panel, 1);
    principal->addWidget(botones);
    ventana.resize(520, 420);

    Asignar_Control_Fecha(edFecha, true);
    Asignar_Control_Duracion(edDuracion, true);
    Asignar_Control_Numero(edPrecio, 2, false);
    Asignar_Intro_Combo(cbValoracion);
    // Receives only the panel, so its controls must already have been created.
    Asignar_Eventos_Foco(panel);

    // Viewing: read-only, flat and grey; editing: white, with the focus colour on the field.
    auto modo = [&](int Modo) {
        Habilitar_Edicion_Controles(panel, Modo == 0 ? 0 : 1, true);
        Colorear_Controles(panel, Modo == 0 ? 0 : 1);
        // Edit is enabled exactly when OK and Cancel are not, so Post and Cancel can be reached by
        // a click only after Edit has been pressed.
        btnEditar->setEnabled(Modo == 0);
        btnAceptar->setEnabled(Modo != 0);
        btnCancelar->setEnabled(Modo != 0);
    };
    QObject::connect(btnEditar, &QPushButton::clicked, [&] {
        // The table enters its edit state before the controls accept input, and the focus goes to
        // the title last, once it can be typed in.
        tabla.Edit();
        modo(1);
        edTitulo->setFocus();
    });
    QObject::connect(btnAceptar, &QPushButton::clicked, [&] {
        // View mode returns only after Post has come back; if it throws, the controls stay in edit
        // mode with what was typed.
        tabla.Post();
        modo(0);
    });
    QObject::connect(btnCancelar, &QPushButton::clicked, [&] {
        tabla.Cancel();
        modo(0);
    });
    // The starting state goes through the same function as later changes, before the window is
    // shown.
    modo(0);
    ventana.show();

    const QStringList args = app.arguments();
    const int i = int(args.indexOf(QStringLiteral("--capturas")));
    QDir destino;  // outlives the timers that write into it
    // Position 0 is the program's name, so the option counts only from 1 on, and it is ignored
    // when no folder follows it.
    if (i > 0 && i + 1 < args.size()) {
        destino.setPath(args.at(i + 1));
        // Without a window manager nothing activates the window: the focus colour needs it.
        ventana.activateWindow();
        QTimer::singleShot(300, [&] {
            ventana.grab().save(destino.filePath(QStringLiteral("1-view.png")));
            btnEditar->click();
            // Replaces the focus that the Edit handler has just given to the title.
            edFecha->setFocus();
            QTimer::singleShot(300, [&] {
                ventana.grab().save(destino.filePath(QStringLiteral("2-edit-focused-date.png")));
                edPrecio->setFocus();
                QTimer::singleShot(300, [&] {
                    ventana.grab().save(destino.filePath(QStringLiteral("3-edit-focused-price.png")));
                    // Scheduled before the button is clicked at the end of this step. If the
                    // calendar runs an event loop of its own, the click does not return until it
                    // closes, and only a timer already pending can reach it.
                    QTimer::singleShot(500, [&] {
                        // The button creates the calendar and no pointer to it is held here, so it
                        // is looked up among the top-level windows; the visibility test passes
                        // over any that is not open.
                        for (QWidget* w : QApplication::topLevelWidgets())
                            if (auto* c = qobject_cast<TFmCalendario*>(w); c && c->isVisible()) {
                                c->grab().save(destino.filePath(QStringLiteral("4-calendar.png")));
                                c->BtnMes->click();
                                // c is copied because it belongs to the loop, which has ended when
                                // this fires. The calendar has to stay open until then; here it is
                                // accepted only in the last line of this step.
                                QTimer::singleShot(300, [c, destino] {
                                    c->grab().save(destino.filePath(QStringLiteral("5-calendar-months.png")));
                                    c->BtnMes->click();
                                    c->BtnAceptar->click();
                                });
                            }
                        // Counted from the same moment as the 300 ms step above, so it fires about
                        // 900 ms after the calendar is accepted. It stands outside the loop, so
                        // the program quits even when no calendar was found.
                        QTimer::singleShot(1200, [&] {
                            ventana.grab().save(destino.filePath(QStringLiteral("6-after-pick.png")));
                            app.quit();
                        });
                    });
                    btnFecha->click();
                });
            });
        });
    }
    return app.exec();
}
