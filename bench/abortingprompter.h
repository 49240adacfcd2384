#pragma once

#include <cstdio>
#include <cstdlib>

#include "platform/prompter.h"

// The prompter of the benchmarks: any message is a fault of the benchmark's own data, so it is
// printed and the run ends at once.
class AbortingPrompter : public Prompter
{
public:
    Answer ask(Icon, Buttons, const QString &, const QString &text, Answer) override
    {
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(text));
        std::abort();
    }
    void beep() override {}
    void processEvents() override {}
};
