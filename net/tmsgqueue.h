#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QWaitCondition>

#include <memory>

// The ring of message slots a polling transport shares with its send worker.
// A producer never blocks: it writes into the slot under the write cursor and
// moves on, so a message put while every slot still holds an unread one
// replaces the oldest unread message, which the reader then finds first.
//
// Lock order: a producer takes the ring mutex, then the slot's mutex; the
// single reader takes only the slot's mutex and alone moves the read cursor.
template <typename T>
class TMsgQueue
{
public:
    struct TMsgNode
    {
        T msg {};
        QWaitCondition cond;
        QMutex mutex;
        int empty = 1; // 1: nothing to read; 0: holds an unread message
        TMsgNode *next = nullptr;
    };

    explicit TMsgQueue(int nodeCount = kDefaultNodes)
        : m_nodeCount(nodeCount < 1 ? 1 : nodeCount), m_nodes(new TMsgNode[m_nodeCount])
    {
        for (int i = 0; i < m_nodeCount; ++i)
            m_nodes[i].next = &m_nodes[(i + 1) % m_nodeCount];
        m_first = m_read = m_write = &m_nodes[0];
    }
    TMsgQueue(const TMsgQueue &) = delete;
    TMsgQueue &operator=(const TMsgQueue &) = delete;

    static constexpr int kDefaultNodes = 5;

    int nodeCount() const { return m_nodeCount; }

    void putMsg(const T &msg)
    {
        QMutexLocker ringLock(&m_mutex);
        TMsgNode *node = m_write;
        {
            QMutexLocker nodeLock(&node->mutex);
            node->msg = msg;
            node->empty = 0;
            node->cond.wakeAll();
        }
        m_write = node->next;
    }

    // The reader's side: the message under the read cursor, waiting for it at
    // most `waitMs`. False when the slot stayed empty.
    bool takeMsg(T *out, int waitMs)
    {
        TMsgNode *node = m_read;
        QMutexLocker nodeLock(&node->mutex);
        if (node->empty)
            node->cond.wait(&node->mutex, static_cast<unsigned long>(waitMs < 0 ? 0 : waitMs));
        if (node->empty)
            return false;
        *out = node->msg;
        node->empty = 1;
        m_read = node->next;
        return true;
    }

private:
    int m_nodeCount;
    std::unique_ptr<TMsgNode[]> m_nodes;
    TMsgNode *m_first = nullptr;
    TMsgNode *m_read = nullptr;
    TMsgNode *m_write = nullptr;
    QMutex m_mutex;
};
