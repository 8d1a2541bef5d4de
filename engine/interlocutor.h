#pragma once

#include "db/mensagem.h"

#include <QList>
#include <QString>
#include <functional>

namespace duduv {

class Relatorio;

// How the engine talks to the person: the desktop program answers with widgets, the
// command-line tool on the terminal, the tests with a record of what was shown.
class Interlocutor {
public:
    virtual ~Interlocutor() = default;

    // Shows a message and waits for OK.
    virtual void mostrar(const Mensagem& mensagem) = 0;
    // Yes or no.
    virtual bool perguntar(const QString& titulo, const QString& texto) = 0;
    // Lets pending interface events run (where a cancel request can arrive).
    virtual void processarEventos() = 0;
    // The progress bar: number of steps and steps completed.
    virtual void progresso(int concluidos, int passos) = 0;
    // Shows a report for printing or saving.
    virtual void mostrarRelatorio(const Relatorio& relatorio) = 0;
    // The wait window: a text and, in progress mode, a position out of a total (total 0
    // hides the bar). An empty text closes it.
    virtual void aguarde(const QString& texto, int posicao = 0, int total = 0) = 0;
};

// The wait window, closed however the work that opened it leaves: finished, cancelled or
// failed.
class Aguarde {
public:
    Aguarde(Interlocutor& pessoa, const QString& texto) : m_pessoa(pessoa) { m_pessoa.aguarde(texto); }
    ~Aguarde() { m_pessoa.aguarde(QString()); }
    Aguarde(const Aguarde&) = delete;
    Aguarde& operator=(const Aguarde&) = delete;
    // A new text, and in progress mode a position out of a total.
    void mostrar(const QString& texto, int posicao = 0, int total = 0) {
        m_pessoa.aguarde(texto, posicao, total);
    }

private:
    Interlocutor& m_pessoa;
};

// Records everything it is told; answers questions with a fixed reply. Tests use it, and a
// hook lets a test act while the engine processes events (to cancel, say).
class InterlocutorGravador : public Interlocutor {
public:
    void mostrar(const Mensagem& mensagem) override { mensagens.append(mensagem); }
    bool perguntar(const QString& titulo, const QString& texto) override {
        perguntas.append(titulo + QStringLiteral(": ") + texto);
        return resposta;
    }
    void processarEventos() override {
        ++eventosProcessados;
        if (aoProcessarEventos)
            aoProcessarEventos();
    }
    void progresso(int concluidos, int passos) override {
        ultimoProgresso = {concluidos, passos};
        ++atualizacoesProgresso;
    }
    void mostrarRelatorio(const Relatorio& relatorio) override;
    void aguarde(const QString& texto, int posicao, int total) override {
        aguardeAberto = !texto.isEmpty();
        if (aguardeAberto) {
            aguardes.append(texto);
            progressoAguarde = {posicao, total};
        }
        if (aoAguardar)
            aoAguardar(texto);
    }

    Mensagens mensagens;
    QStringList perguntas;
    QStringList relatorios; // titles of the reports shown
    QStringList htmlRelatorios;
    QStringList aguardes;
    bool resposta = true;
    int eventosProcessados = 0;
    int atualizacoesProgresso = 0;
    QPair<int, int> ultimoProgresso{0, 0};
    std::function<void()> aoProcessarEventos;
    // The wait window: open or closed, its last position and total, and a hook.
    bool aguardeAberto = false;
    QPair<int, int> progressoAguarde{0, 0};
    std::function<void(const QString&)> aoAguardar;
};

} // namespace duduv
