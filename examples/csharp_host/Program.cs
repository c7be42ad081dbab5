// A club-management game's matchday, played through the Kestrava engine's C interface from C#:
// four league matches of its own clubs, then a cup tie the user's club plays live, changing its
// tactic at half time and bringing on a substitute; a result provider of the game's own decides
// the tie if it is still level when it is closed. Prints every result with its events, saves
// each match as a match file in FOLDER (default: the current folder), and plays the cup tie
// again from its file.
//
//   mono csharp_host.exe [FOLDER]
//
// with csharp_host.exe.config beside it on Linux (README.md has the build and run commands).
//
// It plays and prints the same as the C host (examples/c_host), byte for byte, and writes the
// same match files.
using System;
using System.Globalization;
using System.IO;
using Kestrava;

static class Program
{
    struct Club
    {
        public int Id;
        public string Name;
        public int Strength;  // the game's own figure, for the results it simulates
        public Club(int id, string name, int strength) { Id = id; Name = name; Strength = strength; }
    }

    static readonly Club[] Clubs = {
        new Club(1, "Volga Tver", 7),      new Club(2, "Iskra Kolomna", 4),  new Club(3, "Metallist Tula", 6),
        new Club(4, "Neftyanik Ukhta", 3), new Club(5, "Zenit Izhevsk", 5),  new Club(6, "Torpedo Vladimir", 8),
        new Club(7, "Start Saransk", 2),   new Club(8, "Lokomotiv Chita", 5),
    };

    static string ClubName(int id) { return Clubs[id - 1].Name; }

    static readonly string[] TacticNames = { "storm", "attack", "defence", "fortress" };
    static readonly string[] Ends = { "finished", "closed_early", "decided_on_closing" };

    static uint luck = 2026;

    // The game's provider: the stronger club scores more, with a little luck from a stream of the
    // game's own, which the engine may ask again while a cup tie stays level.
    static int[] ByStrength(int team1Id, int team2Id)
    {
        luck = unchecked(luck * 1103515245u + 12345u);
        int goals1 = (Clubs[team1Id - 1].Strength + (int)((luck >> 16) % 8)) / 3;
        luck = unchecked(luck * 1103515245u + 12345u);
        int goals2 = (Clubs[team2Id - 1].Strength + (int)((luck >> 16) % 8)) / 3;
        return new[] { goals1, goals2 };
    }

    // Lines end in "\n" on every system, as the C host's do on Linux.
    static void Print(string format, params object[] args)
    {
        Console.Out.Write(string.Format(CultureInfo.InvariantCulture, format, args));
    }

    // The result, then every event but the set pieces and shots (their number is in the
    // statistics line).
    static void Report(Match match, HostValues values, ulong seed)
    {
        Result r = match.Result();
        Statistics s = match.Statistics();
        Print("{0} {1}:{2} {3}  (seed {4}, {5} at minute {6}", ClubName(values.Team1Id), r.FinalGoals1, r.FinalGoals2,
              ClubName(values.Team2Id), seed, Ends[r.EndedBy], r.Minute);
        if (r.EndedBy == Codes.EndDecidedOnClosing)
            Print(", decided {0}:{1} by the provider's answer {2}", r.DecidedGoals1, r.DecidedGoals2, r.ProviderRequests);
        Print(")\n    shots {0}:{1}, corners {2}:{3}, free kicks {4}:{5}\n", s.Shots1, s.Shots2, s.Corners1, s.Corners2,
              s.FreeKicks1, s.FreeKicks2);

        foreach (Event e in match.Events())
        {
            if (e.Kind == Codes.EventShot || e.Kind == Codes.EventCorner || e.Kind == Codes.EventFreeKick ||
                e.Kind == Codes.EventGoalKick)
                continue;
            Print("    {0,3}'  {1}", e.Minute, Native.Utf8(Native.kestrava_event_kind_key(e.Kind)));
            string team = ClubName(e.Team == 1 ? values.Team1Id : values.Team2Id);
            switch (e.Kind)
            {
            case Codes.EventGoal:
                Print(" {0}, number {1}{2}{3}, {4}:{5}", team, e.Player,
                      e.Player != 0 && e.PlayerTeam != e.Team ? " (own goal)" : "", e.Penalty != 0 ? " (penalty)" : "",
                      e.Goals1, e.Goals2);
                break;
            case Codes.EventPenalty: Print(" to {0}, number {1}", team, e.Player); break;
            case Codes.EventSubstitution: Print(" {0}, number {1} off, number {2} on", team, e.Off, e.On); break;
            case Codes.EventTactic: Print(" {0}, {1}", team, TacticNames[e.Tactic]); break;
            case Codes.EventFinish:
            case Codes.EventClosed: Print(" {0}:{1}", e.Goals1, e.Goals2); break;
            }
            Print("\n");
        }
    }

    // Two matches are the same when they say the same: result and every event.
    static bool SameMatch(Match a, Match b)
    {
        if (!a.Result().Equals(b.Result())) return false;
        Event[] ea = a.Events(), eb = b.Events();
        if (ea.Length != eb.Length) return false;
        for (int k = 0; k < ea.Length; ++k)
            if (!ea[k].Equals(eb[k])) return false;
        return true;
    }

    static HostValues DefaultValues()
    {
        HostValues values;
        Native.kestrava_host_values_init(out values);
        return values;
    }

    static int Main(string[] args)
    {
        try
        {
            return Play(args.Length > 0 ? args[0] : ".");
        }
        catch (DllNotFoundException e)  // Mono's own message names neither the file nor the cure
        {
            Console.Error.WriteLine("csharp_host: the Kestrava library cannot be loaded. On Linux install libkestrava0 " +
                                    "and keep csharp_host.exe.config beside csharp_host.exe; on Windows put " +
                                    "kestrava.dll beside it.");
            Console.Error.WriteLine(e);
            return 1;
        }
        catch (Exception e)  // a failed call of the library, or a file that cannot be written or read
        {
            Console.Error.WriteLine("csharp_host: " + e);
            return 1;
        }
    }

    static int Play(string folder)
    {
        const int matchday = 12;
        Print("Kestrava {0}\n\nLeague, matchday {1}\n", Native.Utf8(Native.kestrava_version()), matchday);
        for (int k = 0; k < 4; ++k)
        {
            HostValues values = DefaultValues();
            values.Team1Id = Clubs[2 * k].Id;
            values.Team2Id = Clubs[2 * k + 1].Id;
            values.Round = matchday;
            values.UserClub = 6;  // the user manages Torpedo Vladimir
            ulong seed = 2026 + (ulong)k;  // a seed of its own per fixture
            using (Match match = Match.New(values, seed))
            {
                match.SetResultProvider(ByStrength);
                match.RunToEnd();
                Report(match, values, seed);
                File.WriteAllBytes(folder + "/matchday-" + (k + 1).ToString(CultureInfo.InvariantCulture) + ".kmatch",
                                   match.MatchFile());
            }
        }

        Print("\nCup, quarter-final\n");
        HostValues tie = DefaultValues();
        tie.Competition = Codes.Cup;
        tie.Round = 16;  // "1/4 финала"
        tie.Team1Id = 6;
        tie.Team2Id = 1;
        tie.UserClub = 6;
        tie.Tactic2 = Codes.Fortress;  // the visitors shut up shop
        const ulong tieSeed = 57;
        uint luckBeforeTie = luck;
        using (Match cup = Match.New(tie, tieSeed))
        {
            cup.SetResultProvider(ByStrength);
            // The sound cues a game's screen would play; the replay must call for the same ones.
            int cues = 0;
            cup.SetEffectHook(name => ++cues);
            // Watched live, tick by tick, as a game's screen would: the user's team goes for it at
            // half time and brings on a fresh forward on the hour; then played to the end at once.
            while (cup.Minute < 45) cup.Step();
            string outcome = cup.ChangeTactic(Codes.Storm);
            Print("    (tactic change at minute {0}: {1})\n", cup.Minute, outcome);
            cup.AdvanceToMinute(60);
            outcome = cup.Substitute(10, 2);
            Print("    (substitution at minute {0}: {1})\n", cup.Minute, outcome);
            cup.RunToEnd();
            Report(cup, tie, tieSeed);
            File.WriteAllBytes(folder + "/cup.kmatch", cup.MatchFile());

            // The tie again from its file, with the game's provider at the same luck: the same match.
            using (Match again = Match.FromFile(File.ReadAllBytes(folder + "/cup.kmatch")))
            {
                luck = luckBeforeTie;
                again.SetResultProvider(ByStrength);
                int cuesAgain = 0;
                again.SetEffectHook(name => ++cuesAgain);
                again.RunToEnd();
                bool same = SameMatch(cup, again) && cues == cuesAgain;
                Print("\nReplayed from cup.kmatch: {0}\n", same ? "the same match" : "a different match");
                if (!same && cues != cuesAgain)
                    Console.Error.WriteLine("sound cues: {0} live, {1} replayed", cues, cuesAgain);
                return same ? 0 : 1;
            }
        }
    }
}
