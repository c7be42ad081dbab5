// A club-management game's matchday and cup tie, played through the Kestrava C interface from
// C#: two league matches played at once, then a cup tie watched minute by minute, in which the
// user's club changes its tactic and makes a substitution. Prints every result with its
// events, saves the cup tie as a match file and plays it again from that file.
//
//   mono csharp_host.exe [MATCH_FILE]    (the cup tie is saved to MATCH_FILE, default cup_tie.kmatch)
//
// It plays and prints the same as the C host (examples/c_host), byte for byte.
using System;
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
        new Club(1, "Volga Tver", 7), new Club(2, "Iskra Kolomna", 4), new Club(3, "Metallist Tula", 6),
        new Club(4, "Neftyanik Ukhta", 3), new Club(5, "Zenit Izhevsk", 5), new Club(6, "Torpedo Vladimir", 8),
    };

    static string ClubName(int id) { return Clubs[id - 1].Name; }

    static readonly string[] TacticNames = { "storm", "attack", "defence", "fortress" };

    static uint luck = 2026;

    // The game's result provider: the stronger club scores more, with a little luck from a
    // stream of the game's own.
    static int[] ByStrength(int team1Id, int team2Id)
    {
        luck = unchecked(luck * 1103515245u + 12345u);
        int goals1 = (Clubs[team1Id - 1].Strength + (int)((luck >> 16) % 8)) / 3;
        luck = unchecked(luck * 1103515245u + 12345u);
        int goals2 = (Clubs[team2Id - 1].Strength + (int)((luck >> 16) % 8)) / 3;
        return new[] { goals1, goals2 };
    }

    static void Report(Match match, HostValues values)
    {
        Result r = match.Result();
        Statistics s = match.Statistics();
        Console.Write("{0,-16} {1}:{2}  {3}", ClubName(values.Team1Id), r.FinalGoals1, r.FinalGoals2, ClubName(values.Team2Id));
        if (r.EndedBy == Codes.EndDecidedOnClosing)
            Console.Write("   decided {0}:{1} by the provider (answers: {2})", r.DecidedGoals1, r.DecidedGoals2, r.ProviderRequests);
        Console.Write("\n    shots {0}:{1}, corners {2}:{3}, free kicks {4}:{5}, possession {6}:{7} minutes, closed at {8}'\n",
                      s.Shots1, s.Shots2, s.Corners1, s.Corners2, s.FreeKicks1, s.FreeKicks2, s.Possession1, s.Possession2,
                      r.Minute);
        foreach (Event e in match.Events())
        {
            // Set pieces and shots are in the figures above.
            if (e.Kind == Codes.EventShot || e.Kind == Codes.EventFreeKick || e.Kind == Codes.EventCorner ||
                e.Kind == Codes.EventGoalKick)
                continue;
            Console.Write("    {0,3}'  {1,-15}", e.Minute, Native.Utf8(Native.kestrava_event_kind_key(e.Kind)));
            string team = e.Team == 1 ? ClubName(values.Team1Id) : e.Team == 2 ? ClubName(values.Team2Id) : "";
            switch (e.Kind)
            {
            case Codes.EventGoal:
                Console.Write("{0}, number {1}{2}  {3}:{4}", team, e.Player,
                              e.PlayerTeam != e.Team ? " (own goal)" : e.Penalty != 0 ? " (penalty)" : "", e.Goals1, e.Goals2);
                break;
            case Codes.EventPenalty: Console.Write("to {0}, number {1} fouled", team, e.Player); break;
            case Codes.EventSubstitution: Console.Write("{0}, number {1} off, {2} on", team, e.Off, e.On); break;
            case Codes.EventTactic: Console.Write("{0} plays {1}", team, TacticNames[e.Tactic & 3]); break;
            default: Console.Write("{0}:{1}", e.Goals1, e.Goals2); break;
            }
            Console.Write("\n");
        }
    }

    static bool SameEvents(Event[] a, Event[] b)
    {
        if (a.Length != b.Length) return false;
        for (int k = 0; k < a.Length; ++k)
            if (!a[k].Equals(b[k])) return false;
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
        string path = args.Length > 0 ? args[0] : "cup_tie.kmatch";
        int cues = 0;
        Console.Write("Kestrava {0}\n", Native.Utf8(Native.kestrava_version()));

        // ---- League matchday 12: played at once, nobody watching live ----
        Console.Write("\nLeague, matchday 12\n");
        for (int k = 0; k < 2; ++k)
        {
            HostValues values = DefaultValues();
            values.Team1Id = Clubs[2 * k].Id;
            values.Team2Id = Clubs[2 * k + 1].Id;
            values.Round = 12;
            values.UserClub = 6;  // the user manages Torpedo Vladimir
            using (Match match = Match.New(values, 2026 + (ulong)k))
            {
                match.SetResultProvider(ByStrength);
                match.RunToEnd();
                Report(match, values);
            }
        }

        // ---- Cup quarter-final: watched; the user's club changes its tactic and a player ----
        Console.Write("\nCup, quarter-final\n");
        HostValues tie = DefaultValues();
        tie.Competition = Codes.Cup;
        tie.Round = 16;  // "1/4 финала"
        tie.Team1Id = 6;
        tie.Team2Id = 1;
        tie.UserClub = 6;
        tie.Tactic2 = Codes.Fortress;  // the visitors shut up shop
        uint luckAtTie = luck;
        using (Match cup = Match.New(tie, 3))  // 120 minutes that end level
        {
            cup.SetResultProvider(ByStrength);
            cup.SetEffectHook(name => ++cues);
            cup.AdvanceToMinute(45);
            Console.Write("    45'  the user's club goes for it: {0}\n", cup.ChangeTactic(Codes.Storm));
            cup.AdvanceToMinute(60);
            Console.Write("    60'  row 9 off, bench row 1 on: {0}\n", cup.Substitute(9, 1));
            cup.RunToEnd();
            Report(cup, tie);
            Console.Write("    {0} sound cues\n", cues);

            // ---- The cup tie saved, and played again from its file ----
            File.WriteAllBytes(path, cup.MatchFile());
            byte[] saved = File.ReadAllBytes(path);
            using (Match replay = Match.FromFile(saved))
            {
                // The file does not hold the game's provider: set again, with the luck it had then.
                luck = luckAtTie;
                replay.SetResultProvider(ByStrength);
                replay.RunToEnd();
                Console.Write("\nThe cup tie again, from {0} bytes of match file\n", saved.Length);
                Report(replay, tie);
                Console.Write("    the same match: {0}\n", SameEvents(cup.Events(), replay.Events()) ? "yes" : "NO");
            }
        }
        return 0;
    }
}
