#pragma once

#include <QString>
#include <QVector>

#include <algorithm>
#include <functional>

// A measured side and its baseline taken in alternating rounds (measured
// first in even rounds, baseline first in odd ones), so that both see the
// same moments of a machine busy with other work. Each side is judged by its
// best round: what other processes add to a round only ever makes it slower,
// so one slow round cannot fail a check, while a real slowdown shows in
// every round. The trimmed mean (the mean without the fastest and the
// slowest quarter) is kept beside it for the report.
//
// A measurement returns its time in any unit (the same for both sides), or a
// negative value when the round failed; the run then stops and fails.
class InterleavedRounds
{
public:
    using Measure = std::function<double()>;

    // Runs `rounds` rounds. False when a measurement failed.
    bool run(int rounds, const Measure &measured, const Measure &baseline)
    {
        for (int i = 0; i < rounds; ++i) {
            if (!round(measured, baseline))
                return false;
        }
        return true;
    }

    // Runs `minRounds` rounds, then more, up to `maxRounds` in all, while
    // ratio() is above `target`: on a loaded machine the best of a few
    // rounds may still have been disturbed; a ratio that is really above the
    // target stays above it however many rounds run. False when a
    // measurement failed.
    bool runUntil(double target, int minRounds, int maxRounds, const Measure &measured, const Measure &baseline)
    {
        if (!run(minRounds, measured, baseline))
            return false;
        while (ratio() > target && m_measured.size() < maxRounds) {
            if (!round(measured, baseline))
                return false;
        }
        return true;
    }

    // Adds the figures of one round measured elsewhere (both sides taken
    // next to each other).
    void add(double measured, double baseline)
    {
        m_measured << measured;
        m_baseline << baseline;
    }

    int rounds() const { return m_measured.size(); }
    double measuredBest() const { return best(m_measured); }
    double baselineBest() const { return best(m_baseline); }
    double measuredTrimmed() const { return trimmedMean(m_measured); }
    double baselineTrimmed() const { return trimmedMean(m_baseline); }
    // Best over best.
    double ratio() const { return baselineBest() > 0 ? measuredBest() / baselineBest() : 1e9; }
    double trimmedRatio() const { return baselineTrimmed() > 0 ? measuredTrimmed() / baselineTrimmed() : 1e9; }

    // "best 1.23 / 1.00 ms, ratio 1.23 (trimmed mean 1.30 / 1.02 ms, 1.27; 9 rounds)".
    QString summary(const QString &unit = QStringLiteral("ms")) const
    {
        return QStringLiteral("best %1 / %2 %3, ratio %4 (trimmed mean %5 / %6 %3, %7; %8 rounds)")
            .arg(measuredBest(), 0, 'f', 2)
            .arg(baselineBest(), 0, 'f', 2)
            .arg(unit)
            .arg(ratio(), 0, 'f', 2)
            .arg(measuredTrimmed(), 0, 'f', 2)
            .arg(baselineTrimmed(), 0, 'f', 2)
            .arg(trimmedRatio(), 0, 'f', 2)
            .arg(rounds());
    }

    static double best(const QVector<double> &values)
    {
        return values.isEmpty() ? 0 : *std::min_element(values.begin(), values.end());
    }

    static double trimmedMean(QVector<double> values)
    {
        if (values.isEmpty())
            return 0;
        std::sort(values.begin(), values.end());
        const int cut = values.size() / 4;
        double sum = 0;
        for (int i = cut; i < values.size() - cut; ++i)
            sum += values.at(i);
        return sum / (values.size() - 2 * cut);
    }

private:
    bool round(const Measure &measured, const Measure &baseline)
    {
        const bool measuredFirst = m_measured.size() % 2 == 0;
        const double first = measuredFirst ? measured() : baseline();
        if (first < 0)
            return false;
        const double second = measuredFirst ? baseline() : measured();
        if (second < 0)
            return false;
        add(measuredFirst ? first : second, measuredFirst ? second : first);
        return true;
    }

    QVector<double> m_measured;
    QVector<double> m_baseline;
};
