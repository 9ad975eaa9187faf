#pragma once

#include "platform/bloc/bloc_subscription.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <memory>

// A widget whose content is rebuilt from the state holder's state: build
// makes the child for a state; it is called at once and again for every
// state that passes the condition. The old child is hidden at once and
// deleted on the next turn of the event loop (it may be the very widget
// whose click led to the new state).
//
// The builder holds the state holder for as long as it lives.
template <typename B>
class BlocBuilder : public QWidget
{
public:
    using Build = std::function<QWidget *(const BlocStatePtr<B> &)>;

    BlocBuilder(std::shared_ptr<B> bloc, Build build, BlocCondition<B> when = {}, QWidget *parent = nullptr)
        : QWidget(parent), m_bloc(std::move(bloc)), m_build(std::move(build))
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        blocBuild<B>(*m_bloc, this, [this](const BlocStatePtr<B> &state) { rebuild(state); }, std::move(when));
    }

    QWidget *content() const { return m_content; }

private:
    void rebuild(const BlocStatePtr<B> &state)
    {
        if (m_content) {
            m_content->hide();
            layout()->removeWidget(m_content);
            m_content->deleteLater();
        }
        m_content = m_build(state);
        if (m_content)
            layout()->addWidget(m_content);
    }

    std::shared_ptr<B> m_bloc;
    Build m_build;
    QPointer<QWidget> m_content;
};
