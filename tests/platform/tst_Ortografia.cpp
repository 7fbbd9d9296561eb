// The spell checker on the real English dictionary: words, suggestions, the user dictionary
// file in the user's "Spell" folder, check as you type in a real editor, and the spelling
// dialog driven through its buttons.
#include "platform/richtext/EscritorRtf.h"
#include "platform/spell/CorrectorOrtografico.h"
#include "platform/spell/DialogoOrtografia.h"
#include "platform/spell/PalabrasTexto.h"
#include "platform/spell/ResaltadorOrtografia.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QtTest>

// Words added or ignored must not leak between tests, so those that build a checker name their own
// subfolder of m_dir as its spell folder.
class tst_Ortografia : public QObject {
    Q_OBJECT

   private Q_SLOTS:
    void initTestCase();
    void palabras_data();
    void palabras();
    void diccionario_data();
    void diccionario();
    void sugerencias();
    void carpeta_spell();
    void diccionario_usuario();
    void sin_diccionario();
    void al_escribir();
    void dialogo_cambiar();
    void dialogo_ignorar_y_anadir();

   private:
    std::unique_ptr<tCorrectorOrtografico> Nuevo_Corrector(const QString& Spell);
    QTemporaryDir m_dir;
};

// The spell folder is used twice: to build the list of folders searched for dictionaries, and as
// the place where the checker keeps the user's words. m_dir takes the part of the program's
// folder.
std::unique_ptr<tCorrectorOrtografico> tst_Ortografia::Nuevo_Corrector(const QString& Spell) {
    return std::make_unique<tCorrectorOrtografico>(Carpetas_Diccionarios(Spell, m_dir.path()), Spell);
}

void tst_Ortografia::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // The tests check real English words, so without the system dictionary the run stops here
    // instead of failing in each of them.
    QVERIFY2(QFileInfo::exists("/usr/share/hunspell/en_US.dic"), "hunspell-en-us must be installed");
}

void tst_Ortografia::palabras_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("revisables");
    QTest::newRow("plain") << "One two, three." << QStringList{"One", "two", "three"};
    // An apostrophe between letters belongs to the word, while quotes around a word are left out.
    // The typographic one is returned as written, not turned into the plain one.
    QTest::newRow("apostrophes join") << "don't stop 'quoted' it’s" << QStringList{"don't", "stop", "quoted", "it’s"};
    // Words with an underscore or a digit must not be offered for checking, which leaves only "ok"
    // from this text.
    QTest::newRow("codes are not checked") << "file_name 2nd x86 ok" << QStringList{"ok"};
    QTest::newRow("accents") << "café niño" << QStringList{"café", "niño"};
}

void tst_Ortografia::palabras() {
    QFETCH(QString, texto);
    QFETCH(QStringList, revisables);
    QStringList r;
    // The words are cut from the text by their reported start and length, so a wrong offset fails
    // the test as surely as a wrong word.
    for (const tPalabraTexto& p : Palabras_Texto(texto))
        if (p.Revisable) r << texto.mid(p.Inicio, p.Longitud);
    QCOMPARE(r, revisables);
}

void tst_Ortografia::diccionario_data() {
    QTest::addColumn<QString>("palabra");
    QTest::addColumn<bool>("correcta");
    QTest::newRow("house") << "house" << true;
    QTest::newRow("houze") << "houze" << false;
    QTest::newRow("color") << "color" << true;
    QTest::newRow("contraction") << "don't" << true;
    QTest::newRow("typographic apostrophe") << "don’t" << true;
    QTest::newRow("capitalised") << "House" << true;
    QTest::newRow("misspelt") << "recieve" << false;
}

void tst_Ortografia::diccionario() {
    QFETCH(QString, palabra);
    QFETCH(bool, correcta);
    auto c = Nuevo_Corrector(m_dir.filePath("dic"));
    QVERIFY(c->Disponible());
    QCOMPARE(c->Es_Correcta(palabra), correcta);
}

void tst_Ortografia::sugerencias() {
    auto c = Nuevo_Corrector(m_dir.filePath("sug"));
    // Only the presence of the right word is required, since the order of suggestions depends on
    // the installed dictionary.
    QVERIFY(c->Sugerencias("recieve").contains("receive"));
    QVERIFY(c->Sugerencias("houze").contains("house"));
}

void tst_Ortografia::carpeta_spell() {
    // Two separate folders, so that the result shows which of them was chosen: the program's own
    // or the one for companion files.
    QTemporaryDir exe, programa;
    // Without a "Spell" folder beside the program, one is made in the companion-file folder.
    const QString creada = Dir_Spell_Usuario(exe.path(), programa.path());
    QCOMPARE(creada, QDir::cleanPath(programa.filePath("Spell")));
    QVERIFY(QFileInfo(creada).isDir());
    // A "Spell" folder beside the program is the user's spell folder and the first place for dictionaries.
    QVERIFY(QDir(exe.path()).mkdir("Spell"));
    const QString junto = Dir_Spell_Usuario(exe.path(), programa.path());
    QCOMPARE(junto, QDir::cleanPath(exe.filePath("Spell")));
    QCOMPARE(Carpetas_Diccionarios(junto, exe.path()).first(), junto);
}

void tst_Ortografia::diccionario_usuario() {
    const QString spell = m_dir.filePath("usuario");
    {
        // The block ends this checker's life before the file is read and a second checker opens
        // the same folder, as between two sessions.
        auto c = Nuevo_Corrector(spell);
        QVERIFY(!c->Es_Correcta("Tevoware"));
        QSignalSpy cambios(c.get(), &tCorrectorOrtografico::Diccionario_Cambiado);
        QVERIFY(c->Anadir("Tevoware"));
        c->Ignorar("qwzxv");
        // One signal for the added word and one for the ignored one; "niñería" is added only after
        // this count.
        QCOMPARE(cambios.count(), 2);
        QVERIFY(c->Es_Correcta("Tevoware"));
        QVERIFY(c->Es_Correcta("qwzxv"));
        QVERIFY(c->Anadir("niñería"));
        QCOMPARE(QFileInfo(c->Fichero_Usuario()).fileName(), QString("User_Dictionary.adu"));
    }
    QFile f(QDir(spell).filePath("User_Dictionary.adu"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The file holds one word a line in UTF-8, in the order added and with a line end after the
    // last. The ignored "qwzxv" must not be in it.
    QCOMPARE(QString::fromUtf8(f.readAll()), QString("Tevoware\nniñería\n"));
    // A new session: added words stay, ignored ones do not.
    auto otra = Nuevo_Corrector(spell);
    QVERIFY(otra->Es_Correcta("Tevoware"));
    QVERIFY(otra->Es_Correcta("niñería"));
    QVERIFY(!otra->Es_Correcta("qwzxv"));
    QCOMPARE(otra->Palabras_Usuario(), (QStringList{"Tevoware", "niñería"}));
}

void tst_Ortografia::sin_diccionario() {
    // The warning has to be announced before the checker is constructed. QtTest also fails the
    // test if the message never comes, so this line checks that a missing dictionary is reported.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no \"xx_XX\" dictionary"));
    tCorrectorOrtografico c(QStringList{m_dir.filePath("vacia")}, m_dir.filePath("vacia"), "xx_XX");
    QVERIFY(!c.Disponible());
    // With no dictionary even a misspelt word passes, so a missing installation does not leave the
    // whole text marked as wrong.
    QVERIFY(c.Es_Correcta("houze"));
    QVERIFY(c.Sugerencias("houze").isEmpty());
}

namespace {
// The words of a block that carry the red wavy mark of the checker.
QStringList Marcadas(const QTextBlock& Bloque) {
    QStringList r;
    // The marks are read from the block's layout, where a highlighter puts its formats, and not
    // from the characters' own formats. Both the wavy style and the red colour must match, so
    // other formatting, such as a link's, is not counted.
    for (const QTextLayout::FormatRange& f : Bloque.layout()->formats())
        if (f.format.underlineStyle() == QTextCharFormat::WaveUnderline && f.format.underlineColor() == QColor(Qt::red))
            r << Bloque.text().mid(f.start, f.length);
    return r;
}
}  // namespace

void tst_Ortografia::al_escribir() {
    auto c = Nuevo_Corrector(m_dir.filePath("escribir"));
    QTextEdit editor;
    editor.setObjectName("mDocRtf");
    // A link's address is not checked.
    editor.setHtml("<a href=\"http://wwwx.exampel.org\">wwwx.exampel.org</a> This sentance has erors.");
    editor.show();
    // The marks are compared straight after this call, with no wait, so activation has to check
    // the existing text before it returns.
    QVERIFY(Activar_Corrector_Control(&editor, c.get()));
    QCOMPARE(Marcadas(editor.document()->firstBlock()), (QStringList{"sentance", "erors"}));
    // Typing marks the new word at once.
    editor.moveCursor(QTextCursor::End);
    // The leading space separates the new word from the full stop. No space follows it, so the
    // word must be marked while the cursor still touches its end.
    QTest::keyClicks(&editor, " Wrld");
    QCOMPARE(Marcadas(editor.document()->firstBlock()), (QStringList{"sentance", "erors", "Wrld"}));
    // A word added to the user dictionary loses its mark everywhere.
    c->Anadir("sentance");
    QCOMPARE(Marcadas(editor.document()->firstBlock()), (QStringList{"erors", "Wrld"}));
    // The marks are not part of the document: its RTF carries no wavy underline.
    QVERIFY(!Escribir_Rtf(*editor.document()).contains("\\ulwave"));
    // Switching the checker off must also clear the marks already shown, not just stop new ones.
    Desactivar_Corrector_Control(&editor);
    QVERIFY(Marcadas(editor.document()->firstBlock()).isEmpty());
    // A read-only control is not checked.
    editor.setReadOnly(true);
    QVERIFY(!Activar_Corrector_Control(&editor, c.get()));
}

void tst_Ortografia::dialogo_cambiar() {
    auto c = Nuevo_Corrector(m_dir.filePath("cambiar"));
    QTextEdit editor;
    editor.setPlainText("Teh cat and teh dog.\nTeh end recieve.");
    QTextCursor inicio(editor.document());
    // The cursor is put before "cat", past the first mistake. The dialog must still offer the
    // "Teh" at position 0, which shows that checking begins at the start of the text and not at
    // the cursor.
    inicio.setPosition(4);
    editor.setTextCursor(inicio);
    tDialogoOrtografia d(c.get(), &editor);
    d.show();
    // The controls are found by object name, so renaming one in the dialog breaks these tests.
    auto* cambiar_a = d.findChild<QLineEdit*>("edCambiarA");
    auto* sugerencias = d.findChild<QListWidget*>("lbSugerencias");
    auto* no_encontrada = d.findChild<QLineEdit*>("edNoEncontrada");
    QVERIFY(cambiar_a && sugerencias && no_encontrada);
    QVERIFY(d.findChild<QPushButton*>("BtnCerrar"));

    QVERIFY(d.Iniciar());
    QCOMPARE(d.Palabra_Actual(), QString("Teh"));
    QCOMPARE(no_encontrada->text(), QString("Teh"));
    // The word in question is selected in the editor, so the user sees it in its context.
    QCOMPARE(editor.textCursor().selectedText(), QString("Teh"));
    QVERIFY(sugerencias->count() > 0);
    QCOMPARE(cambiar_a->text(), sugerencias->item(0)->text());  // the first suggestion is proposed
    cambiar_a->setText("The");
    // Change All: the later "Teh" is changed on the way; "teh" is another word and is offered.
    QTest::mouseClick(d.findChild<QPushButton*>("BtnCambiarTodo"), Qt::LeftButton);
    QCOMPARE(d.Palabra_Actual(), QString("teh"));
    cambiar_a->setText("the");
    QTest::mouseClick(d.findChild<QPushButton*>("BtnCambiar"), Qt::LeftButton);
    // The "Teh" that opens the second line was passed without a question, because Change All
    // already covers it.
    QCOMPARE(d.Palabra_Actual(), QString("recieve"));
    QVERIFY(sugerencias->findItems("receive", Qt::MatchExactly).size() == 1);
    // Choosing a suggestion copies it to the edit field, whose text is what the Change button then
    // puts in the document.
    sugerencias->setCurrentItem(sugerencias->findItems("receive", Qt::MatchExactly).first());
    QCOMPARE(cambiar_a->text(), QString("receive"));
    QTest::mouseClick(d.findChild<QPushButton*>("BtnCambiar"), Qt::LeftButton);

    QVERIFY(d.Palabra_Actual().isEmpty());
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(editor.toPlainText(), QString("The cat and the dog.\nThe end receive."));
    // Both "Teh", one "teh" and one "recieve" make four: the replacement done on the way by Change
    // All counts too.
    QCOMPARE(d.Cambios(), 4);
    QCOMPARE(editor.textCursor().position(), 4);  // the cursor goes back where it was
    // One undo takes back only the last replacement, so "recieve" returns while the three earlier
    // changes stay.
    editor.undo();
    QCOMPARE(editor.toPlainText(), QString("The cat and the dog.\nThe end recieve."));
}

void tst_Ortografia::dialogo_ignorar_y_anadir() {
    const QString spell = m_dir.filePath("ignorar");
    auto c = Nuevo_Corrector(spell);
    QTextEdit editor;
    // Two unknown words, each repeated, tell the buttons apart: what happens at the second
    // occurrence shows whether a choice held for one place or for the whole text.
    editor.setPlainText("zorp qwzx zorp qwzx blorft");
    tDialogoOrtografia d(c.get(), &editor);
    d.show();
    QVERIFY(d.Iniciar());
    QCOMPARE(d.Palabra_Actual(), QString("zorp"));
    QTest::mouseClick(d.findChild<QPushButton*>("BtnIgnorar"), Qt::LeftButton);  // this once
    QCOMPARE(d.Palabra_Actual(), QString("qwzx"));
    QTest::mouseClick(d.findChild<QPushButton*>("BtnIgnorarTodo"), Qt::LeftButton);  // the later one too
    // The second "zorp" is offered again because Ignore covered only the first.
    QCOMPARE(d.Palabra_Actual(), QString("zorp"));
    QTest::mouseClick(d.findChild<QPushButton*>("BtnAnadir"), Qt::LeftButton);
    // The second "qwzx" was skipped by Ignore All, so the next question is the last word.
    QCOMPARE(d.Palabra_Actual(), QString("blorft"));
    // Closing with "blorft" still pending ends the check and leaves the text as it was.
    QTest::mouseClick(d.findChild<QPushButton*>("BtnCerrar"), Qt::LeftButton);
    QVERIFY(d.Palabra_Actual().isEmpty());
    QCOMPARE(editor.toPlainText(), QString("zorp qwzx zorp qwzx blorft"));
    // Only the word given to Add reaches the user dictionary; "qwzx", ignored for the session,
    // does not.
    QCOMPARE(c->Palabras_Usuario(), QStringList{"zorp"});
    // Nothing left to correct: the dialog is done before it is shown.
    editor.setPlainText("zorp and qwzx");
    tDialogoOrtografia otro(c.get(), &editor);
    // The same checker is used, so the added "zorp" and the ignored "qwzx" are both accepted by a
    // new dialog, and false says that there is nothing to ask.
    QVERIFY(!otro.Iniciar());
    // A read-only document offers no change.
    editor.setPlainText("blorft");
    editor.setReadOnly(true);
    tDialogoOrtografia solo_lectura(c.get(), &editor);
    // "blorft" was neither added nor ignored, so it is still found here. A read-only text is
    // checked all the same, but only the buttons that leave it untouched may work.
    QVERIFY(solo_lectura.Iniciar());
    QVERIFY(!solo_lectura.findChild<QPushButton*>("BtnCambiar")->isEnabled());
    QVERIFY(solo_lectura.findChild<QPushButton*>("BtnIgnorar")->isEnabled());
}

// The editor and dialog are widgets and need a full QApplication, which the GUI-less main would
// not create.
QTEST_MAIN(tst_Ortografia)
#include "tst_Ortografia.moc"
