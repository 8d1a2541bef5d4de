/*
 * Turns lower-layer messages and yes/no questions into modal message boxes that always show plain
 * text. Carriage returns are turned into line breaks before display, and iconeDe maps the
 * program's Icone values onto Qt's icons.
 */
#include "mensagens.h"

#include <QAbstractButton>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace duduv {
namespace {

// Icone::Nenhum, like any value not listed, falls through to QMessageBox::NoIcon.
QMessageBox::Icon iconeDe(Icone icone) {
    switch (icone) {
    case Icone::Informacao:
        return QMessageBox::Information;
    case Icone::Aviso:
        return QMessageBox::Warning;
    case Icone::Erro:
        return QMessageBox::Critical;
    case Icone::Pergunta:
        return QMessageBox::Question;
    case Icone::Nenhum:
        break;
    }
    return QMessageBox::NoIcon;
}

QString comQuebras(QString texto) {
    // The CRLF pair must be replaced before the lone CR, or "a\r\nb" would get two line breaks; in
    // this order both "a\r\nb" and "a\rb" become "a\nb".
    texto.replace(u"\r\n"_s, u"\n"_s);
    texto.replace(u'\r', u'\n');
    return texto;
}

} // namespace

void mostrarMensagem(QWidget* dono, const Mensagem& mensagem) {
    QMessageBox caixa(iconeDe(mensagem.icone), mensagem.titulo, comQuebras(mensagem.texto), QMessageBox::Ok,
                      dono);
    // Plain text keeps a message containing "<" or "&" from ever being read as rich text.
    caixa.setTextFormat(Qt::PlainText);
    caixa.exec();
}

bool perguntarSimNao(QWidget* dono, const QString& titulo, const QString& texto, bool padraoSim) {
    QMessageBox caixa(QMessageBox::Question, titulo, comQuebras(texto), QMessageBox::Yes | QMessageBox::No,
                      dono);
    caixa.setTextFormat(Qt::PlainText);
    // Only the labels change: the buttons keep their Yes/No roles, and the & makes S and N their
    // keyboard mnemonics.
    caixa.button(QMessageBox::Yes)->setText(u"&Sim"_s);
    caixa.button(QMessageBox::No)->setText(u"&Não"_s);
    caixa.setDefaultButton(padraoSim ? QMessageBox::Yes : QMessageBox::No);
    // Any result other than Yes, including closing the box, counts as No.
    return caixa.exec() == QMessageBox::Yes;
}

} // namespace duduv
