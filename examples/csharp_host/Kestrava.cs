// The Kestrava C interface (kestrava.h) for C#: the declarations, the match handle and a small
// Match class that keeps the callbacks alive. Loads kestrava.dll on Windows and, through the map
// in csharp_host.exe.config beside the program, libkestrava.so.0 on Linux (Mono): the run-time
// package libkestrava0 is all a player's machine needs.
//
// Strings cross as UTF-8 bytes, converted here explicitly (the runtime's default for char* is
// the system's code page on Windows). Callbacks are delegates that the Match holds for as long
// as it lives, so the collector never frees one the library still calls.
using System;
using System.Runtime.InteropServices;
using System.Text;

namespace Kestrava
{
    [StructLayout(LayoutKind.Sequential)]
    public struct HostValues
    {
        public int Team1Id, Team2Id, Round, UserClub, Competition, Watched, Tactic1, Tactic2;
    }

    [StructLayout(LayoutKind.Sequential)]
    public struct Event
    {
        public int Kind, Minute;
        public long Tick, TimeMs;
        public int Team, Player, PlayerTeam, Penalty, Off, On, Tactic, Goals1, Goals2;
    }

    // Per team: the first of each pair is team 1.
    [StructLayout(LayoutKind.Sequential)]
    public struct Statistics
    {
        public int Goals1, Goals2, Penalties1, Penalties2, PenaltyGoals1, PenaltyGoals2, Shots1, Shots2;
        public int FreeKicks1, FreeKicks2, Corners1, Corners2, Possession1, Possession2, Minutes;
    }

    [StructLayout(LayoutKind.Sequential)]
    public struct Result
    {
        public int Closed, FinalGoals1, FinalGoals2, DecidedGoals1, DecidedGoals2, Winner, EndedBy,
                   ProviderRequests, Minute, WalkedOff;
    }

    public static class Codes
    {
        public const int Ok = 0, BufferTooSmall = 5;
        public const int League = 0, Cup = 1;
        public const int Storm = 0, Attack = 1, Defence = 2, Fortress = 3;
        public const int EventGoal = 1, EventPenalty = 2, EventFreeKick = 3, EventCorner = 4, EventGoalKick = 5,
                         EventShot = 6, EventSubstitution = 7, EventFinish = 9, EventClosed = 11, EventTactic = 12;
        public const int EndDecidedOnClosing = 2;
    }

    [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
    public delegate void EffectHook(IntPtr userData, IntPtr name);
    [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
    public delegate int ResultProvider(IntPtr userData, int team1Id, int team2Id, out int goals1, out int goals2);

    // A kestrava_match*, freed with kestrava_match_free when the handle is disposed or collected.
    public sealed class MatchHandle : SafeHandle
    {
        public MatchHandle() : base(IntPtr.Zero, true) {}
        public override bool IsInvalid { get { return handle == IntPtr.Zero; } }
        protected override bool ReleaseHandle() { Native.kestrava_match_free(handle); return true; }
    }

    public static class Native
    {
        const string Lib = "kestrava";
        const CallingConvention C = CallingConvention.Cdecl;

        [DllImport(Lib, CallingConvention = C)] public static extern IntPtr kestrava_version();
        [DllImport(Lib, CallingConvention = C)] public static extern IntPtr kestrava_status_name(int status);
        [DllImport(Lib, CallingConvention = C)] public static extern IntPtr kestrava_error_message(MatchHandle match);
        [DllImport(Lib, CallingConvention = C, EntryPoint = "kestrava_error_message")]
        public static extern IntPtr kestrava_last_error_message(IntPtr none);  // with NULL
        [DllImport(Lib, CallingConvention = C)] public static extern void kestrava_host_values_init(out HostValues values);
        [DllImport(Lib, CallingConvention = C)]
        public static extern int kestrava_match_new(ref HostValues values, ulong seed, out MatchHandle match);
        [DllImport(Lib, CallingConvention = C)]
        public static extern int kestrava_match_from_file(byte[] text, UIntPtr length, out MatchHandle match);
        [DllImport(Lib, CallingConvention = C)] public static extern void kestrava_match_free(IntPtr match);
        [DllImport(Lib, CallingConvention = C)]
        public static extern int kestrava_set_effect_hook(MatchHandle match, EffectHook hook, IntPtr userData);
        [DllImport(Lib, CallingConvention = C)]
        public static extern int kestrava_set_result_provider(MatchHandle match, ResultProvider provider, IntPtr userData);
        [DllImport(Lib, CallingConvention = C)] public static extern int kestrava_step(MatchHandle match);
        [DllImport(Lib, CallingConvention = C)] public static extern int kestrava_minute(MatchHandle match);
        [DllImport(Lib, CallingConvention = C)] public static extern int kestrava_advance_to_minute(MatchHandle match, int minute);
        [DllImport(Lib, CallingConvention = C)] public static extern int kestrava_run_to_end(MatchHandle match, IntPtr result);
        [DllImport(Lib, CallingConvention = C)]
        public static extern int kestrava_substitute(MatchHandle match, int pitchRow, int benchRow, out int outcome);
        [DllImport(Lib, CallingConvention = C)] public static extern int kestrava_change_tactic(MatchHandle match, int tactic, out int outcome);
        [DllImport(Lib, CallingConvention = C)] public static extern IntPtr kestrava_input_outcome_text(int outcome);
        [DllImport(Lib, CallingConvention = C)]
        public static extern int kestrava_events(MatchHandle match, [Out] Event[] events, UIntPtr capacity, out UIntPtr count);
        [DllImport(Lib, CallingConvention = C)] public static extern IntPtr kestrava_event_kind_key(int kind);
        [DllImport(Lib, CallingConvention = C)] public static extern int kestrava_statistics_get(MatchHandle match, out Statistics statistics);
        [DllImport(Lib, CallingConvention = C)] public static extern int kestrava_result_get(MatchHandle match, out Result result);
        [DllImport(Lib, CallingConvention = C)]
        public static extern int kestrava_match_file(MatchHandle match, byte[] buffer, UIntPtr size, out UIntPtr length);

        // A NUL-terminated UTF-8 text of the library's.
        public static string Utf8(IntPtr text)
        {
            if (text == IntPtr.Zero) return "";
            int length = 0;
            while (Marshal.ReadByte(text, length) != 0) ++length;
            byte[] bytes = new byte[length];
            Marshal.Copy(text, bytes, 0, length);
            return Encoding.UTF8.GetString(bytes);
        }
    }

    public class KestravaException : Exception
    {
        public KestravaException(string message) : base(message) {}
    }

    // One match: the handle and the callbacks the library may call while the match lives.
    public sealed class Match : IDisposable
    {
        readonly MatchHandle handle;
        EffectHook effectHook;          // held: the library calls it
        ResultProvider resultProvider;  // held: the library calls it

        Match(MatchHandle handle) { this.handle = handle; }

        public static Match New(HostValues values, ulong seed)
        {
            MatchHandle h;
            Check(null, Native.kestrava_match_new(ref values, seed, out h), "starting a match");
            return new Match(h);
        }

        public static Match FromFile(byte[] text)
        {
            MatchHandle h;
            Check(null, Native.kestrava_match_from_file(text, (UIntPtr)text.Length, out h), "reading the match file");
            return new Match(h);
        }

        public MatchHandle Handle { get { return handle; } }

        public void SetEffectHook(Action<string> hook)
        {
            EffectHook call = (userData, name) => hook(Native.Utf8(name));
            Check(this, Native.kestrava_set_effect_hook(handle, call, IntPtr.Zero), "setting the effect hook");
            effectHook = call;
        }

        // The provider answers (goals1, goals2) for two club ids. An exception never crosses into
        // the library: it becomes the provider's failure, which the call that closed reports.
        public void SetResultProvider(Func<int, int, int[]> provider)
        {
            ResultProvider call = (IntPtr userData, int team1, int team2, out int goals1, out int goals2) => {
                goals1 = goals2 = 0;
                try
                {
                    int[] goals = provider(team1, team2);
                    goals1 = goals[0];
                    goals2 = goals[1];
                    return 0;
                }
                catch (Exception)
                {
                    return 1;
                }
            };
            Check(this, Native.kestrava_set_result_provider(handle, call, IntPtr.Zero), "setting the result provider");
            resultProvider = call;
        }

        // One tick on; the clock's minute.
        public void Step() { Check(this, Native.kestrava_step(handle), "stepping"); }
        public int Minute { get { return Native.kestrava_minute(handle); } }

        public void AdvanceToMinute(int minute) { Check(this, Native.kestrava_advance_to_minute(handle, minute), "playing on"); }
        public void RunToEnd() { Check(this, Native.kestrava_run_to_end(handle, IntPtr.Zero), "playing to the end"); }

        public string Substitute(int pitchRow, int benchRow)
        {
            int outcome;
            Check(this, Native.kestrava_substitute(handle, pitchRow, benchRow, out outcome), "substituting");
            return Native.Utf8(Native.kestrava_input_outcome_text(outcome));
        }

        public string ChangeTactic(int tactic)
        {
            int outcome;
            Check(this, Native.kestrava_change_tactic(handle, tactic, out outcome), "changing the tactic");
            return Native.Utf8(Native.kestrava_input_outcome_text(outcome));
        }

        public Event[] Events()
        {
            UIntPtr count;
            int status = Native.kestrava_events(handle, null, UIntPtr.Zero, out count);
            if (status != Codes.BufferTooSmall) Check(this, status, "counting the events");
            Event[] events = new Event[(int)count];
            Check(this, Native.kestrava_events(handle, events, (UIntPtr)events.Length, out count), "reading the events");
            return events;
        }

        public Statistics Statistics()
        {
            Statistics s;
            Check(this, Native.kestrava_statistics_get(handle, out s), "reading the statistics");
            return s;
        }

        public Result Result()
        {
            Result r;
            Check(this, Native.kestrava_result_get(handle, out r), "reading the result");
            return r;
        }

        // The match file's text, as UTF-8 bytes.
        public byte[] MatchFile()
        {
            UIntPtr length;
            int status = Native.kestrava_match_file(handle, null, UIntPtr.Zero, out length);
            if (status != Codes.BufferTooSmall) Check(this, status, "sizing the match file");
            byte[] buffer = new byte[(int)length + 1];
            Check(this, Native.kestrava_match_file(handle, buffer, (UIntPtr)buffer.Length, out length), "writing the match file");
            Array.Resize(ref buffer, (int)length);
            return buffer;
        }

        public void Dispose()
        {
            handle.Dispose();
            GC.KeepAlive(effectHook);
            GC.KeepAlive(resultProvider);
        }

        static void Check(Match match, int status, string what)
        {
            if (status == Codes.Ok) return;
            string message = Native.Utf8(match == null ? Native.kestrava_last_error_message(IntPtr.Zero)
                                                       : Native.kestrava_error_message(match.handle));
            throw new KestravaException(what + ": " + message + " (" + Native.Utf8(Native.kestrava_status_name(status)) + ")");
        }
    }
}
