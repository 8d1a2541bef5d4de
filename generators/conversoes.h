#pragma once

#include "db/erros.h"

#include <QSet>
#include <QStringList>

namespace duduv::geradores {

// The conversion errors of a file whose records are computed, gathered row by row into one
// message as the engine's loop gathers those of a statement: one round of corrections then
// fixes them all.
class ErrosDeConversao {
public:
    // Runs the work of one row; a value that cannot be converted is noted and the row left out.
    template <typename Trabalho>
    void tentar(Trabalho&& trabalho) {
        try {
            trabalho();
        } catch (const ErroConversao& e) {
            anotar(e.mensagem());
        }
    }
    // Raises ErroConversao with every message noted, when there is any.
    void concluir() const {
        if (m_mensagens.isEmpty())
            return;
        QString mensagem = m_mensagens.join(u'\r');
        if (m_outros > 0)
            mensagem += QStringLiteral("\r... e mais ") + QString::number(m_outros) +
                        (m_outros == 1 ? QStringLiteral(" valor inválido.") : QStringLiteral(" valores inválidos."));
        throw ErroConversao(mensagem);
    }

private:
    static constexpr int kMaximoNomeados = 20;

    void anotar(const QString& mensagem) {
        if (m_vistas.contains(mensagem))
            return;
        m_vistas.insert(mensagem);
        if (m_mensagens.size() < kMaximoNomeados)
            m_mensagens << mensagem;
        else
            ++m_outros;
    }

    QStringList m_mensagens;
    QSet<QString> m_vistas;
    int m_outros = 0;
};

} // namespace duduv::geradores
