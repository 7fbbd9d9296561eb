// The loan editor on an empty database of each engine, one scenario table: lending a book, editing
// its open loan, returning it (a return date required), editing a returned loan, the five date
// rules, a failure of the item's write leaving the loan and the item as they were with the dialog
// still open, a loan whose item has gone, deleting an old loan of an item lent again; and two
// sessions lending the same book at once on the server.
#include "catalogues/loans/EditarPrestamo.h"
#include "platform/db/Campo.h"
#include "platform/db/Conexion.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "platform/db/Sesion.h"
#include "platform/db/Tabla.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "shell/BotonFecha.h"
#include "shell/FormComun.h"
#include "base/UtilFechas.h"
#include "tests/common/ModuloPrueba.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/RespuestaModal.h"

#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

namespace {
// Every expected date is counted from this fixed day, so the results don't depend on when the test
// runs. initTestCase hands the same value to the editor.
const QDate kHoy(2026, 3, 10);
// These three texts are matched against the notices the editor raises, so a change of wording
// there must be repeated here.
const QString kVacio = QStringLiteral("This field cannot be empty");
const QString kAnterior = QStringLiteral("The end date cannot be before the start date");
const QString kError = QStringLiteral("The action performed on the Loans database has been cancelled");

// Reloads the book list from its start. The query is closed before its SQL is replaced, and
// callers must Locate their book afterwards, because the editor works on the row the list stands
// on.
void Abrir_Libros(TFormModuloDatos& m) {
    if (m.QryLibros->Active()) m.QryLibros->Close();
    m.QryLibros->SQL = QStringList{QStringLiteral("select * from BdLibros"), QStringLiteral("order by sTitulo")};
    m.QryLibros->Open();
}

// Types a date as a user would, in the short format the editor itself displays. An invalid QDate
// writes an empty text, which is how the scenarios clear a date.
void Fecha(tDBEdit* E, const QDate& D) { E->Escribir_Texto(D.isValid() ? D.toString(Formato_Fecha_Corta) : QString()); }

// Runs the editor while Paso drives the shown dialog; a dialog Paso leaves open is cancelled.
bool Con_Dialogo(TFormEditarPrestamo& E, int Modo, bool Devolucion, quint8 Funcion,
                 std::function<void(TFormEditarPrestamo*)> Paso) {
    // The responder has to be in place before Mostrar_Prestamo, which doesn't return until the
    // dialog is closed. Matching on the address of E, not on the class, lets dos_sesiones run one
    // editor inside another, each with its own steps.
    Responder_Modal_Si([&E](QWidget* W) { return W == &E; },
                       [Paso](QWidget* W) {
                           auto* d = qobject_cast<TFormEditarPrestamo*>(W);
                           Paso(d);
                           // A successful accept has already hidden the dialog. It is still
                           // visible after a refused accept, or when a failed check made Paso
                           // return early, and without the reject the modal loop would never end.
                           if (d->isVisible()) {
                               // This recorder holds a single yes and lives just for the reject,
                               // so a question asked on cancelling is answered without using up
                               // replies from the scenario's own recorder.
                               tGrabadorAvisos si({true});
                               d->reject();
                           }
                       });
    // As used here, Modo 1 edits the current loan, 2 creates one and 3 deletes one. Devolucion
    // turns mode 1 into a return, with its own title and locked fields. The result is true when
    // the loan was saved or deleted.
    return E.Mostrar_Prestamo(Modo, Devolucion, Funcion);
}

// The columns of a book that mirror its current loan. They stay QVariant so that a NULL, meaning
// no loan or no borrower, can be told from 0 or false.
struct tLibro {
    QVariant fPrestado, pPrestamo, pPrestadoA, FechaPrestamo, FechaLimite, Veces;
};

// Reads the stored row with one SELECT per column instead of going through QryLibros, so the
// checks compare what was written and not what the list shows. The column name is put into the
// text because only the Id can be a bound parameter.
tLibro Leer_Libro(tModuloPrueba& p, qint64 Id) {
    tLibro l;
    const QString sql = QStringLiteral("SELECT %1 FROM BdLibros WHERE Id = ?");
    l.fPrestado = p.Valor(sql.arg(QStringLiteral("fPrestado")), {Id});
    l.pPrestamo = p.Valor(sql.arg(QStringLiteral("pPrestamo")), {Id});
    l.pPrestadoA = p.Valor(sql.arg(QStringLiteral("pPrestadoA")), {Id});
    l.FechaPrestamo = p.Valor(sql.arg(QStringLiteral("FechaPrestamo")), {Id});
    l.FechaLimite = p.Valor(sql.arg(QStringLiteral("FechaLimiteDevolucion")), {Id});
    l.Veces = p.Valor(sql.arg(QStringLiteral("VecesPrestado")), {Id});
    return l;
}

// A NULL becomes an invalid QDate, so comparing with QDate() tests for an empty column. A value
// that doesn't convert straight to a date is read as a date and time and loses its time part.
QDate Como_Fecha(const QVariant& V) { return V.isNull() ? QDate() : V.toDate().isValid() ? V.toDate() : V.toDateTime().date(); }

// Lends the book the list stands on: contact, day of lending and due date. True when saved.
bool Prestar(qint64 Contacto, const QDate& Desde, const QDate& Hasta) {
    // Makes no checks of its own. If the accept is refused, Con_Dialogo cancels the dialog and the
    // result is false, so callers must verify it. QryLibros must already stand on the book.
    TFormEditarPrestamo e;
    return Con_Dialogo(e, 2, false, 1, [&](TFormEditarPrestamo* d) {
        d->luPrestadoA->SetKeyValue(Contacto);
        Fecha(d->edFechaPrestamo, Desde);
        Fecha(d->edFechaLimiteDevolucion, Hasta);
        d->BtnAceptarClick();
    });
}

// Puts the loans table on a loan, as the loans list leaves it before a command.
void Sobre_Prestamo(TFormModuloDatos& m, qint64 Id) {
    // The table may be closed, or open with rows read before the last save, so it is refreshed
    // before the search.
    if (!m.TblPrestamos->Active()) m.TblPrestamos->Open();
    m.TblPrestamos->Refresh();
    // A failed QVERIFY marks the test as failed but returns from this helper only; the calling
    // scenario carries on.
    QVERIFY(m.TblPrestamos->Locate(QStringLiteral("Id"), {Id}));
}

// A trigger that refuses every change of a book, as a full disk or a lost right would.
void Impedir_Escritura_Libros(tModuloPrueba& p, const QString& Motor) {
    // Only updates of BdLibros are refused. Reading books and inserting loans still work, so the
    // failure strikes in the middle of a save, at the book's half of it.
    tConexion& c = p.Modulo->DbBds->Conexion();
    // PostgreSQL needs a separate trigger function, created before the trigger that names it,
    // while SQLite takes the body inline. After the error PostgreSQL refuses further work until
    // the transaction is rolled back, whereas ABORT in SQLite undoes just the failing statement
    // and keeps the transaction open.
    if (Motor == QLatin1String("postgres")) {
        c.Ejecutar(QStringLiteral("CREATE FUNCTION tevo_falla() RETURNS trigger AS $f$ BEGIN RAISE EXCEPTION "
                                  "'the book cannot be written'; END $f$ LANGUAGE plpgsql"));
        c.Ejecutar(QStringLiteral("CREATE TRIGGER tevo_falla BEFORE UPDATE ON BdLibros FOR EACH ROW EXECUTE "
                                  "FUNCTION tevo_falla()"));
    } else {
        c.Ejecutar(QStringLiteral("CREATE TRIGGER tevo_falla BEFORE UPDATE ON BdLibros BEGIN SELECT "
                                  "RAISE(ABORT, 'the book cannot be written'); END"));
    }
}
}  // namespace

// Most of the work is in escenario, which runs once for each pair of engine and case: 2 engines by
// 14 cases give 28 rows. Each case builds its own history by driving real editors, then checks the
// loan row, the book row, the list and the notices. dos_sesiones stands apart because it needs two
// connections to the server.
class tst_EditarPrestamo : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void initTestCase() {
        // Sends QStandardPaths to its test locations, so the run doesn't touch the user's own
        // settings and data folders.
        QStandardPaths::setTestModeEnabled(true);
        qunsetenv("TEVO_AVISOS_DESATENDIDOS");
        // Replaces the editor's source of today for the whole run. New loans and returns then
        // propose 10 March 2026.
        TFormEditarPrestamo::Hoy = [] { return kHoy; };
    }
    // Qt Test calls this before each data row. Opciones is shared by the whole process, so the
    // values are set again every time and no row depends on what an earlier one left.
    void init() {
        Opciones.fVerDatosBorrado = 0;
        Opciones.fConfirmarBorrado = 0;
    }

    void escenario_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("caso");
        // Each case name must match a branch of escenario exactly; a name without a branch ends in
        // the QFAIL at the bottom.
        for (const char* motor : {"sqlite", "postgres"})
            for (const char* caso : {"lend", "edit open loan", "return", "return without date", "edit returned loan",
                                     "due date without day of lending", "returned loan without day of lending",
                                     "returned loan without return date", "due before lent", "returned before lent",
                                     "item write fails", "item deleted", "delete old loan of a lent item",
                                     "delete current loan"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(motor), QLatin1String(caso))))
                    << QString::fromLatin1(motor) << QString::fromLatin1(caso);
    }
    void escenario() {
        // Brings in both p, the test database, and m, the data module, used all through the
        // scenario.
        MODULO(p);
        QFETCH(QString, caso);
        // The book starts with two past lendings, so a counter that is reset or set to 1 can be
        // told from one that is increased: one lending must give 3, two must give 4.
        const qint64 libro =
            p.Insertar(QStringLiteral("INSERT INTO BdLibros (sTitulo, pPropiedad, VecesPrestado) VALUES ('Dune', 1, 2)"));
        const qint64 ana = p.Insertar(QStringLiteral("INSERT INTO BdAgenda (pFuncion, sNombre) VALUES (25, 'Ana')"));
        const qint64 luis = p.Insertar(QStringLiteral("INSERT INTO BdAgenda (pFuncion, sNombre) VALUES (25, 'Luis')"));
        Abrir_Libros(m);
        // The editor is given no book Id. It takes the book from the current row of this list, so
        // the position matters for every scenario that follows.
        QVERIFY(m.QryLibros->Locate(QStringLiteral("Id"), {libro}));
        // With today at 10 March 2026, the loan runs from 5 March to 13 March.
        const QDate desde = kHoy.addDays(-5), hasta = kHoy.addDays(3);
        // Both lambdas query again at each call, so they reflect the moment they are used. The
        // newest loan is taken to be the one with the highest Id; with no loans the NULL turns
        // into 0.
        auto prestamos = [&] { return p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdPrestamos")).toInt(); };
        auto id_prestamo = [&] { return p.Valor(QStringLiteral("SELECT MAX(Id) FROM BdPrestamos")).toLongLong(); };
        // Collects the notices of the whole scenario, so it has to exist before the first editor
        // is shown.
        tGrabadorAvisos avisos;

        // This case checks the lending itself and so needs a book with no loan. It returns early,
        // because the code after it lends the book as the starting point of the other cases.
        if (caso == QLatin1String("lend")) {
            TFormEditarPrestamo e;
            const bool ok = Con_Dialogo(e, 2, false, 1, [&](TFormEditarPrestamo* d) {
                QCOMPARE(d->windowTitle(), QStringLiteral("New Loan"));
                QCOMPARE(d->edNombre->text(), QStringLiteral("Dune"));
                // A new loan is made today unless the user says otherwise.
                QCOMPARE(d->edFechaPrestamo->text(), kHoy.toString(Formato_Fecha_Corta));
                QVERIFY(d->BtnAceptar->isEnabled());
                // A loan that is being created can't have been returned yet, so the return date
                // and its button are locked.
                QVERIFY(d->edFechaDevolucion->isReadOnly());
                QVERIFY(!d->BtnFechaDevolucion->isEnabled());
                d->luPrestadoA->SetKeyValue(ana);
                Fecha(d->edFechaPrestamo, QDate());
                QVERIFY(!d->BtnAceptar->isEnabled());
                Fecha(d->edFechaPrestamo, desde);
                // The day of lending is what enables the accept button.
                QVERIFY(d->BtnAceptar->isEnabled());
                Fecha(d->edFechaLimiteDevolucion, hasta);
                d->BtnAceptarClick();
            });
            QVERIFY(ok);
            QCOMPARE(prestamos(), 1);
            // Accepting writes two rows that must agree: the loan, and the book's copy of the
            // borrower and dates, with pPrestamo pointing at the loan.
            const tLibro l = Leer_Libro(p, libro);
            QVERIFY(l.fPrestado.toBool());
            QCOMPARE(l.pPrestamo.toLongLong(), id_prestamo());
            QCOMPARE(l.pPrestadoA.toLongLong(), ana);
            QCOMPARE(Como_Fecha(l.FechaPrestamo), desde);
            QCOMPARE(Como_Fecha(l.FechaLimite), hasta);
            // The 2 lendings inserted above plus this one.
            QCOMPARE(l.Veces.toInt(), 3);
            const qint64 id = id_prestamo();
            // The loan refers back to its item through the Funcion passed to the editor (1) and
            // the book's Id, and holds the title itself.
            QCOMPARE(p.Valor(QStringLiteral("SELECT pFuncion FROM BdPrestamos WHERE Id = ?"), {id}).toInt(), 1);
            QCOMPARE(p.Valor(QStringLiteral("SELECT pRegistro FROM BdPrestamos WHERE Id = ?"), {id}).toLongLong(), libro);
            QCOMPARE(p.Valor(QStringLiteral("SELECT sNombre FROM BdPrestamos WHERE Id = ?"), {id}).toString(),
                     QStringLiteral("Dune"));
            // The list shows the book lent at once.
            QVERIFY(m.QryLibros->FieldByName(QStringLiteral("fPrestado")).AsBoolean());
            QCOMPARE(avisos.Textos, QStringList());
            return;
        }

        // From here on the book is on loan to Ana and its counter stands at 3. primero keeps that
        // loan's Id, since id_prestamo will give another one after a second lending.
        QVERIFY(Prestar(ana, desde, hasta));
        const qint64 primero = id_prestamo();
        QCOMPARE(Leer_Libro(p, libro).Veces.toInt(), 3);

        if (caso == QLatin1String("edit open loan")) {
            TFormEditarPrestamo e;
            // No loan is selected in TblPrestamos: with Funcion 1 the list standing on the book is
            // enough for the editor to find its open loan.
            QVERIFY(Con_Dialogo(e, 1, false, 1, [&](TFormEditarPrestamo* d) {
                QCOMPARE(d->windowTitle(), QStringLiteral("Edit Loan"));
                QVERIFY(!d->Ya_Devuelto());
                QVERIFY(d->edFechaDevolucion->isReadOnly());
                d->luPrestadoA->SetKeyValue(luis);
                Fecha(d->edFechaLimiteDevolucion, hasta.addDays(7));
                d->BtnAceptarClick();
            }));
            // While a loan is open, its changes are carried over to the book: the borrower becomes
            // Luis and the due date moves from 13 to 20 March. Editing is not lending, so the
            // counter stays at 3 and no second loan appears.
            const tLibro l = Leer_Libro(p, libro);
            QCOMPARE(l.pPrestadoA.toLongLong(), luis);
            QCOMPARE(Como_Fecha(l.FechaLimite), hasta.addDays(7));
            QCOMPARE(l.Veces.toInt(), 3);
            QCOMPARE(prestamos(), 1);
        } else if (caso == QLatin1String("return") || caso == QLatin1String("return without date")) {
            // Both return cases share the same steps and differ in whether the proposed date is
            // cleared, so each check below is written in terms of sin_fecha.
            const bool sin_fecha = caso == QLatin1String("return without date");
            TFormEditarPrestamo e;
            const bool ok = Con_Dialogo(e, 1, true, 1, [&](TFormEditarPrestamo* d) {
                QCOMPARE(d->windowTitle(), QStringLiteral("Return Loan"));
                // Only the return date (today to start with) and the notes can be entered.
                QCOMPARE(Como_Fecha(d->Ds->DataSet()->FieldByName(QStringLiteral("FechaDevolucion")).Value()), kHoy);
                QVERIFY(d->BtnAceptar->isEnabled());
                QVERIFY(!d->edFechaDevolucion->isReadOnly());
                QVERIFY(d->edFechaPrestamo->isReadOnly());
                QVERIFY(d->edFechaLimiteDevolucion->isReadOnly());
                QVERIFY(!d->luPrestadoA->isEnabled());
                QVERIFY(!d->BtnLimpiarPrestadoA->isEnabled());
                if (sin_fecha) Fecha(d->edFechaDevolucion, QDate());
                d->BtnAceptarClick();
                // A refused accept leaves the dialog open; a successful one closes it.
                QCOMPARE(d->isVisible(), sin_fecha);
            });
            QCOMPARE(ok, !sin_fecha);
            QCOMPARE(avisos.Cuantos(kVacio), sin_fecha ? 1 : 0);
            const tLibro l = Leer_Libro(p, libro);
            // A return frees the book by clearing fPrestado and pPrestamo but keeps the lending
            // counter. A refused return must leave the book on loan.
            QCOMPARE(l.fPrestado.toBool(), sin_fecha);
            QCOMPARE(l.pPrestamo.isNull(), !sin_fecha);
            QCOMPARE(l.Veces.toInt(), 3);
            // No WHERE is needed, as the table holds a single loan.
            QCOMPARE(p.Valor(QStringLiteral("SELECT FechaDevolucion FROM BdPrestamos")).isNull(), sin_fecha);
            if (!sin_fecha) {
                // The loan keeps every date.
                QCOMPARE(Como_Fecha(p.Valor(QStringLiteral("SELECT FechaPrestamo FROM BdPrestamos"))), desde);
                QCOMPARE(Como_Fecha(p.Valor(QStringLiteral("SELECT FechaLimiteDevolucion FROM BdPrestamos"))), hasta);
                QVERIFY(!m.QryLibros->FieldByName(QStringLiteral("fPrestado")).AsBoolean());
            }
        } else if (caso == QLatin1String("edit returned loan") ||
                   caso == QLatin1String("returned loan without day of lending") ||
                   caso == QLatin1String("returned loan without return date")) {
            {
                TFormEditarPrestamo e;
                // Returns the loan with the proposed date, 10 March. The inner block destroys this
                // editor before the next one is created.
                QVERIFY(Con_Dialogo(e, 1, true, 1, [](TFormEditarPrestamo* d) { d->BtnAceptarClick(); }));
            }
            // Kept to prove later that the book's row wasn't written again, not even with the same
            // values.
            const QVariant modificado = p.Valor(QStringLiteral("SELECT FechaModif FROM BdLibros"));
            // Once returned, the loan can't be reached from its book, whose pPrestamo is now NULL.
            // It has to be selected in the loans table, and the editor is opened with Funcion 0.
            Sobre_Prestamo(m, primero);
            TFormEditarPrestamo e;
            const bool ok = Con_Dialogo(e, 1, false, 0, [&](TFormEditarPrestamo* d) {
                QVERIFY(d->Ya_Devuelto());
                QVERIFY(!d->edFechaDevolucion->isReadOnly());
                if (caso == QLatin1String("edit returned loan")) Fecha(d->edFechaDevolucion, kHoy.addDays(1));
                else if (caso == QLatin1String("returned loan without return date")) Fecha(d->edFechaDevolucion, QDate());
                else {
                    // The due date is cleared as well. Otherwise the rule on a due date without a
                    // day of lending could raise the same text, and the case wouldn't show that a
                    // returned loan needs its lending day.
                    Fecha(d->edFechaLimiteDevolucion, QDate());
                    Fecha(d->edFechaPrestamo, QDate());
                }
                // Calling the slot directly runs the validation whatever the state of the button,
                // which an empty day of lending disables.
                d->BtnAceptarClick();
            });
            const bool guardado = caso == QLatin1String("edit returned loan");
            QCOMPARE(ok, guardado);
            QCOMPARE(avisos.Cuantos(kVacio), guardado ? 0 : 1);
            // Saved, the date moves to 11 March; refused, it stays at the 10 March written by the
            // return.
            QCOMPARE(Como_Fecha(p.Valor(QStringLiteral("SELECT FechaDevolucion FROM BdPrestamos"))),
                     guardado ? kHoy.addDays(1) : kHoy);
            // A returned loan is history: its book is not touched.
            QCOMPARE(p.Valor(QStringLiteral("SELECT FechaModif FROM BdLibros")), modificado);
            QVERIFY(!Leer_Libro(p, libro).fPrestado.toBool());
        } else if (caso == QLatin1String("due date without day of lending") ||
                   caso == QLatin1String("due before lent") || caso == QLatin1String("returned before lent")) {
            // The return date can be edited only on a loan already returned, so this case returns
            // it first and then selects it in the loans table.
            if (caso == QLatin1String("returned before lent")) {
                TFormEditarPrestamo r;
                QVERIFY(Con_Dialogo(r, 1, true, 1, [](TFormEditarPrestamo* d) { d->BtnAceptarClick(); }));
                Sobre_Prestamo(m, primero);
            }
            TFormEditarPrestamo e;
            QWidget* foco = nullptr;
            const bool ok = Con_Dialogo(e, 1, false, caso == QLatin1String("returned before lent") ? 0 : 1,
                                        [&](TFormEditarPrestamo* d) {
                                            d->activateWindow();
                                            if (caso == QLatin1String("due date without day of lending")) {
                                                // The due date of 13 March is still there when the
                                                // lending day is cleared. With the accept button
                                                // disabled, the rule is exercised through
                                                // Validar_Fechas instead.
                                                Fecha(d->edFechaPrestamo, QDate());
                                                // The accept button waits for the day of lending.
                                                QVERIFY(!d->BtnAceptar->isEnabled());
                                                QVERIFY(!d->Validar_Fechas());
                                                foco = d->edFechaPrestamo;
                                            } else if (caso == QLatin1String("due before lent")) {
                                                // 4 March, one day before the lending on 5 March:
                                                // the nearest date that breaks the rule. The return
                                                // date below uses the same one.
                                                Fecha(d->edFechaLimiteDevolucion, desde.addDays(-1));
                                                d->BtnAceptarClick();
                                                foco = d->edFechaLimiteDevolucion;
                                            } else {
                                                Fecha(d->edFechaDevolucion, desde.addDays(-1));
                                                d->BtnAceptarClick();
                                                foco = d->edFechaDevolucion;
                                            }
                                            QVERIFY(d->isVisible());
                                            // The editor must leave the focus on the field to be
                                            // corrected. For a window, focusWidget gives the child
                                            // that last took the focus, even if the window system
                                            // hasn't made the window active.
                                            QCOMPARE(d->focusWidget(), foco);
                                        });
            QVERIFY(!ok);
            // Exactly one notice: the first broken rule stops the accept. Afterwards the book
            // still shows 13 March, or no due date where the loan had already been returned.
            QCOMPARE(avisos.Cuantos(caso == QLatin1String("due date without day of lending") ? kVacio : kAnterior), 1);
            // Nothing changed.
            QCOMPARE(Como_Fecha(Leer_Libro(p, libro).FechaLimite),
                     caso == QLatin1String("returned before lent") ? QDate() : hasta);
        } else if (caso == QLatin1String("item write fails")) {
            // Returning the first loan, then lending again while the book cannot be written.
            {
                // The book must be free again before it can be lent a second time.
                TFormEditarPrestamo r;
                QVERIFY(Con_Dialogo(r, 1, true, 1, [](TFormEditarPrestamo* d) { d->BtnAceptarClick(); }));
            }
            // Taken after the return, so it describes a free book with its counter at 3.
            const tLibro antes = Leer_Libro(p, libro);
            // Installed only now, because returning the loan also updates the book and would have
            // been refused by the trigger. The session type tells which engine this row runs on.
            Impedir_Escritura_Libros(p, p.Modulo->SesionBds->SessionType == tTipoSesion::stRemote
                                            ? QStringLiteral("postgres")
                                            : QStringLiteral("sqlite"));
            TFormEditarPrestamo e;
            const bool ok = Con_Dialogo(e, 2, false, 1, [&](TFormEditarPrestamo* d) {
                d->luPrestadoA->SetKeyValue(luis);
                Fecha(d->edFechaPrestamo, kHoy);
                Fecha(d->edFechaLimiteDevolucion, kHoy.addDays(9));
                d->BtnAceptarClick();
                // The dialog stays open with what was typed, ready to be accepted again.
                QVERIFY(d->isVisible());
                // The dataset must still be inserting with the typed values in its fields. Had the
                // rollback dropped the pending record, a second accept would have nothing to save.
                tDataset* t = d->Ds->DataSet();
                QCOMPARE(t->State(), dsInsert);
                QCOMPARE(t->FieldByName(QStringLiteral("pPrestadoA")).AsInteger(), luis);
                QCOMPARE(Como_Fecha(t->FieldByName(QStringLiteral("FechaLimiteDevolucion")).Value()), kHoy.addDays(9));
                QCOMPARE(d->luPrestadoA->currentText(), QStringLiteral("Luis"));
            });
            QVERIFY(!ok);
            QCOMPARE(avisos.Cuantos(kError), 1);
            // Only the first, returned loan remains, so the new loan row was undone together with
            // the book's change.
            QCOMPARE(prestamos(), 1);
            const tLibro despues = Leer_Libro(p, libro);
            QCOMPARE(despues.fPrestado, antes.fPrestado);
            QCOMPARE(despues.Veces, antes.Veces);
            QVERIFY(despues.pPrestamo.isNull());
            // The list shows nothing that was not committed.
            QVERIFY(!m.QryLibros->FieldByName(QStringLiteral("fPrestado")).AsBoolean());
            // Read again from the database, the loans table must not keep a trace of the row that
            // was rolled back.
            m.TblPrestamos->Refresh();
            QCOMPARE(m.TblPrestamos->RecordCount(), 1);
        } else if (caso == QLatin1String("item deleted")) {
            // Removed directly in the database, behind the editor's back, so the loan stays open
            // and points to a book that no longer exists.
            p.Modulo->DbBds->Conexion().Ejecutar(QStringLiteral("DELETE FROM BdLibros"));
            Sobre_Prestamo(m, primero);
            TFormEditarPrestamo e;
            QVERIFY(Con_Dialogo(e, 1, true, 28, [](TFormEditarPrestamo* d) { d->BtnAceptarClick(); }));
            // The return is stored although there is no book to update, and the user gets no
            // notice about it.
            QCOMPARE(Como_Fecha(p.Valor(QStringLiteral("SELECT FechaDevolucion FROM BdPrestamos"))), kHoy);
            QCOMPARE(avisos.Textos, QStringList());
        } else if (caso == QLatin1String("delete old loan of a lent item") ||
                   caso == QLatin1String("delete current loan")) {
            // Both cases build the same history, a returned loan to Ana and an open one to Luis,
            // and differ only in which of the two is deleted.
            const bool viejo = caso == QLatin1String("delete old loan of a lent item");
            {
                TFormEditarPrestamo r;
                QVERIFY(Con_Dialogo(r, 1, true, 1, [](TFormEditarPrestamo* d) { d->BtnAceptarClick(); }));
            }
            // The same book lent again: a second loan of one item is normal.
            QVERIFY(Prestar(luis, kHoy, kHoy.addDays(14)));
            const qint64 segundo = id_prestamo();
            QVERIFY(segundo != primero);
            Sobre_Prestamo(m, viejo ? primero : segundo);
            TFormEditarPrestamo e;
            // No dialog is shown: only the question, answered yes.
            avisos.Responder(true);
            // Called without Con_Dialogo, since mode 3 shows no editor to drive.
            const bool borrado = e.Mostrar_Prestamo(3, false, 0);
            // If the deletion is refused, the failure message lists the notices that were raised.
            QVERIFY2(borrado, qPrintable(avisos.Textos.join(QLatin1Char('|'))));
            QCOMPARE(prestamos(), 1);
            const tLibro l = Leer_Libro(p, libro);
            // Deleting the old loan must leave the book on loan under segundo; deleting the
            // current one must free it. The editor therefore has to compare the loan with the
            // book's pPrestamo before touching the book.
            QCOMPARE(l.fPrestado.toBool(), viejo);
            QCOMPARE(l.pPrestamo.isNull(), !viejo);
            if (viejo) QCOMPARE(l.pPrestamo.toLongLong(), segundo);
            // 2 plus the two lendings. Deleting a loan doesn't take its lending off the counter.
            QCOMPARE(l.Veces.toInt(), 4);
        } else {
            QFAIL("unknown case");
        }
    }

    // Two users lend the same book at once: the first accept wins, the second is told and leaves
    // neither a loan row nor a change of the book behind.
    void dos_sesiones() {
        // The engine is fixed here instead of coming from a data row, as the case needs two
        // sessions on one server. Without the server the test is skipped, not failed.
        tModuloPrueba p(QStringLiteral("postgres"));
        if (!p.Disponible()) QSKIP("Run through ./test.sh, which starts the test database server");
        TFormModuloDatos& a = *p.Modulo;
        const qint64 libro = p.Insertar(QStringLiteral("INSERT INTO BdLibros (sTitulo, pPropiedad) VALUES ('Dune', 1)"));
        const qint64 ana = p.Insertar(QStringLiteral("INSERT INTO BdAgenda (pFuncion, sNombre) VALUES (25, 'Ana')"));
        // The second user's session on the same database.
        auto b = std::make_unique<TFormModuloDatos>();
        // The connection settings are copied from the first session and must be in place before
        // Open.
        b->SesionBds->SessionType = tTipoSesion::stRemote;
        b->SesionBds->RemoteAddress = a.SesionBds->RemoteAddress;
        b->SesionBds->RemotePort = a.SesionBds->RemotePort;
        b->SesionBds->RemoteUser = a.SesionBds->RemoteUser;
        b->DbBds->RemoteDatabase = a.DbBds->RemoteDatabase;
        b->DbBds->Open();
        // FormModuloDatos is the global module the editors work on. Switching it decides which
        // user an editor belongs to, so it has to be set before each editor is created and put
        // back before the first user's editor goes on.
        FormModuloDatos = &a;
        Abrir_Libros(a);
        // Both lists are read while the book is free, so each user sees it as available. The first
        // user's list is out of date by the time of the accept.
        Abrir_Libros(*b);
        QVERIFY(a.QryLibros->Locate(QStringLiteral("Id"), {libro}));
        QVERIFY(b->QryLibros->Locate(QStringLiteral("Id"), {libro}));
        tGrabadorAvisos avisos;
        TFormEditarPrestamo e;
        bool b_guardado = false;
        const bool a_guardado = Con_Dialogo(e, 2, false, 1, [&](TFormEditarPrestamo* d) {
            d->luPrestadoA->SetKeyValue(ana);
            Fecha(d->edFechaPrestamo, kHoy);
            // Meanwhile the other user lends the book and accepts first.
            FormModuloDatos = b.get();
            {
                TFormEditarPrestamo otro;
                // The second user enters no borrower. This makes it possible to tell at the end
                // whose loan was kept.
                b_guardado = Con_Dialogo(otro, 2, false, 1, [](TFormEditarPrestamo* o) {
                    Fecha(o->edFechaPrestamo, kHoy);
                    o->BtnAceptarClick();
                });
            }
            // The first user's editor must accept through its own session, not the second user's.
            FormModuloDatos = &a;
            d->BtnAceptarClick();
            QVERIFY(d->isVisible());
        });
        FormModuloDatos = &a;
        QVERIFY(b_guardado);
        QVERIFY(!a_guardado);
        // One notice in all, so the second user's accept raised none of this kind and the first
        // user's was refused once.
        QCOMPARE(avisos.Cuantos(QStringLiteral("already on loan")), 1);
        QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdPrestamos")).toInt(), 1);
        const tLibro l = Leer_Libro(p, libro);
        QCOMPARE(l.pPrestamo.toLongLong(), p.Valor(QStringLiteral("SELECT MAX(Id) FROM BdPrestamos")).toLongLong());
        // Ana was chosen by the user who lost, so an empty borrower shows that nothing from that
        // attempt reached the book. The counter of 1 confirms that a single lending was counted.
        QVERIFY(l.pPrestadoA.isNull());
        QCOMPARE(l.Veces.toInt(), 1);
        // The second session is destroyed while the first still exists, and the global is then
        // left pointing at the living module.
        b.reset();
        FormModuloDatos = &a;
    }
};

// Provides main with a QApplication, which the widgets need. The moc include after it is required
// because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(tst_EditarPrestamo)
#include "tst_EditarPrestamo.moc"
