#pragma once

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

// Permission bits bind the calling thread while this lives, as they bind a user's program, also
// when the tests run as root (whose file capabilities pass over them): the capabilities that
// override them leave the thread's effective set and come back at the end. Threads started
// meanwhile inherit the lowered set for good. Where there are no such capabilities (not root,
// not Linux) it changes nothing.
// Thread-safety: acts on the calling thread alone; make and destroy it on one thread.
class AsPlainUser {
public:
    AsPlainUser()
    {
#ifdef Q_OS_LINUX
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            lowered[capability / 32].effective &= ~(1u << (capability % 32));
        m_lowered = ::syscall(SYS_capset, &m_header, lowered) == 0;
#endif
    }
    ~AsPlainUser()
    {
#ifdef Q_OS_LINUX
        if (m_lowered)
            (void)::syscall(SYS_capset, &m_header, m_saved);
#endif
    }
    AsPlainUser(const AsPlainUser&) = delete;
    AsPlainUser& operator=(const AsPlainUser&) = delete;

private:
#ifdef Q_OS_LINUX
    __user_cap_header_struct m_header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2] = {};
    bool m_lowered = false;
#endif
};
